/*
 * Reads text as a signed 32-bit integer, or gives nullopt. ModelIntegerValue skips leading spaces,
 * takes at most one sign and picks the base by prefix; the helpers then demand digits up to the
 * end, so a trailing space fails. Decimal values must fit the range, while hexadecimal ones are
 * 32-bit patterns that may wrap.
 */
#include "fuzz/IntegerTextModel.h"

#include <array>
#include <cstring>
#include <string>

namespace fuzz {
namespace {

bool AllDigitsOf(std::string_view digits, std::string_view alphabet) {
  return !digits.empty() && digits.find_first_not_of(alphabet) == std::string_view::npos;
}

std::string_view WithoutLeadingZeros(std::string_view digits) {
  const auto first = digits.find_first_not_of('0');
  return first == std::string_view::npos ? std::string_view{} : digits.substr(first);
}

std::optional<std::int32_t> Decimal(std::string_view digits, bool negative) {
  if (!AllDigitsOf(digits, "0123456789")) return std::nullopt;
  const std::string_view significant = WithoutLeadingZeros(digits);
  // Ten digits hold every 32-bit magnitude and keep stoll from throwing.
  if (significant.size() > 10) return std::nullopt;
  const std::int64_t magnitude = significant.empty() ? 0 : std::stoll(std::string(significant));
  const std::int64_t value = negative ? -magnitude : magnitude;
  // Negated in 64 bits, so -2147483648 passes and 2147483648 does not.
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> Hexadecimal(std::string_view digits, bool negative) {
  if (!AllDigitsOf(digits, "0123456789abcdefABCDEF")) return std::nullopt;
  const std::string_view significant = WithoutLeadingZeros(digits);
  if (significant.size() > 8) return std::nullopt;
  const auto pattern = static_cast<std::uint32_t>(
      significant.empty() ? 0 : std::stoul(std::string(significant), nullptr, 16));
  // Unsigned negation wraps: $FFFFFFFF and -$1 both give -1.
  return static_cast<std::int32_t>(negative ? 0u - pattern : pattern);
}

}  // namespace

std::optional<std::int32_t> ModelIntegerValue(std::string_view text) {
  const auto start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  std::string_view rest = text.substr(start);

  // A non-space was found, so rest has a front.
  const bool negative = rest.front() == '-';
  if (negative || rest.front() == '+') rest.remove_prefix(1);

  constexpr std::array<std::string_view, 5> kHexPrefixes = {"0x", "0X", "$", "x", "X"};
  for (const std::string_view prefix : kHexPrefixes) {
    if (rest.starts_with(prefix)) return Hexadecimal(rest.substr(prefix.size()), negative);
  }
  return Decimal(rest, negative);
}

bool IsConversionMessageFor(std::string_view text, const char* what) {
  const std::string message = "'" + std::string(text) + "' is not a valid integer value";
  // The comparison ends at the first NUL, so text holding one is matched only up to there.
  return std::strcmp(what, message.c_str()) == 0;
}

}  // namespace fuzz
