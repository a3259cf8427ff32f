// The general 15-significant-digit rendering of an extended value.
#pragma once

#include <string>

#include "calc/SoftExtended.h"

namespace calc {

// UTF-8 text of value: fixed form for decimal exponents -3…15, scientific otherwise.
std::string FormatGeneral15(long double value, char32_t decimalSeparator);

// The same for the software extended type, which long double goes through where it is
// not the extended type itself.
std::string FormatGeneral15(SoftExtended value, char32_t decimalSeparator);

}  // namespace calc
