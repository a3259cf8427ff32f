# The software extended type is always built, so that its tests can hold it against the
# hardware type; the calculation uses it where long double lacks the 64-bit significand,
# or when asked to.
target_sources(calc PRIVATE SoftExtended.cpp)
if(VORDALIN_SOFT_EXTENDED)  # also set by the configure check where the hardware type is missing
  target_compile_definitions(calc PUBLIC VORDALIN_SOFT_EXTENDED=1)
endif()
