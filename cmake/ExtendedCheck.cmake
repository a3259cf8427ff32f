# The results are defined in 80-bit extended precision. Where long double lacks its 64-bit
# significand, the software extended type computes them instead, with the same digits.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("
  #include <cfloat>
  static_assert(LDBL_MANT_DIG == 64);
  int main() { return 0; }" VORDALIN_HAS_EXTENDED)
if(NOT VORDALIN_HAS_EXTENDED)
  set(VORDALIN_SOFT_EXTENDED ON)
  message(STATUS "Extended arithmetic: software (long double lacks the 64-bit significand)")
elseif(VORDALIN_SOFT_EXTENDED)
  message(STATUS "Extended arithmetic: software (VORDALIN_SOFT_EXTENDED)")
else()
  message(STATUS "Extended arithmetic: long double")
endif()
