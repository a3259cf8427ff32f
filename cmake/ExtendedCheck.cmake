# The results are specified in 80-bit extended precision: long double must carry
# a 64-bit significand, or every percentage could differ in its last digits.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("
  #include <cfloat>
  static_assert(LDBL_MANT_DIG == 64);
  int main() { return 0; }" VORDALIN_HAS_EXTENDED)
if(NOT VORDALIN_HAS_EXTENDED)
  message(FATAL_ERROR
    "This compiler's long double lacks the 64-bit significand of x87 extended precision; "
    "Vordalin's results would not match. Build with g++ or clang on x86-64.")
endif()
