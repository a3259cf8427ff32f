// Text to 32-bit integer and back, as the result lines need them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace calc {

// Decimal, or hexadecimal after $, x, X, 0x or 0X; leading spaces and one sign allowed,
// nothing after the number. Throws EConvertError for anything else.
std::int32_t StrToInt(std::string_view text);

std::string IntToStr(std::int32_t value);

}  // namespace calc
