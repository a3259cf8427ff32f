/*
 * Converts between text and signed 32-bit integers. Parse walks the text once, through spaces,
 * sign, base mark and digits, and gives no value for malformed text; StrToInt turns that into an
 * exception which quotes the text.
 */
#include "calc/Conversions.h"

#include <optional>

#include "calc/Exceptions.h"

namespace calc {
namespace {

std::optional<unsigned> DigitValue(char c, unsigned base) {
  unsigned v;
  if (c >= '0' && c <= '9') {
    v = static_cast<unsigned>(c - '0');
  } else if (base == 16 && c >= 'a' && c <= 'f') {
    v = static_cast<unsigned>(c - 'a' + 10);
  } else if (base == 16 && c >= 'A' && c <= 'F') {
    v = static_cast<unsigned>(c - 'A' + 10);
  } else {
    return std::nullopt;
  }
  return v;
}

bool IsHexMark(char c) { return c == 'x' || c == 'X'; }

std::optional<std::int32_t> Parse(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';

  unsigned base = 10;
  if (i < s.size() && (s[i] == '$' || IsHexMark(s[i]))) {
    base = 16;
    ++i;
  } else if (i + 1 < s.size() && s[i] == '0' && IsHexMark(s[i + 1])) {
    base = 16;
    i += 2;
  }
  // Ends blank text, a lone sign and a base mark with no digits after it.
  if (i == s.size()) return std::nullopt;

  // Decimal is bounded by the sign's range; hexadecimal may fill all 32 bits.
  const std::uint64_t limit = base == 16 ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
  std::uint64_t value = 0;
  for (; i < s.size(); ++i) {
    const auto digit = DigitValue(s[i], base);
    if (!digit) return std::nullopt;
    value = value * base + *digit;
    // Checked after each digit, so value stays below 2^36 and the 64-bit product cannot wrap,
    // however long the text is.
    if (value > limit) return std::nullopt;
  }
  // Hexadecimal reads as a signed 32-bit pattern, and the sign negates it modulo 2^32.
  auto bits = static_cast<std::uint32_t>(value);
  // "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives 1; "-2147483648" keeps the pattern 0x80000000,
  // which negates to itself.
  if (negative) bits = 0u - bits;
  return static_cast<std::int32_t>(bits);
}

}  // namespace

std::int32_t StrToInt(std::string_view text) {
  if (const auto value = Parse(text)) return *value;
  std::string message = "'";
  message.append(text);
  message += "' is not a valid integer value";
  throw EConvertError(std::move(message));
}

std::string IntToStr(std::int32_t value) { return std::to_string(value); }

}  // namespace calc
