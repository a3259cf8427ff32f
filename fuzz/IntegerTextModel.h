// What text-to-integer conversion should accept, written plainly so that the conversion
// can be held against it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace fuzz {

// The value of text, or nothing when the text is not an integer.
std::optional<std::int32_t> ModelIntegerValue(std::string_view text);

// Whether what() of a conversion error is the message for text. what() is a C string,
// so a zero byte in the text ends the comparison there.
bool IsConversionMessageFor(std::string_view text, const char* what);

}  // namespace fuzz
