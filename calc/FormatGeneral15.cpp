#include "calc/FormatGeneral15.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "calc/Extended.h"

namespace calc {
namespace {

constexpr int kDigitsKept = 15;
constexpr int kExactPowerLimit = 27;  // 10^27 = 2^27 · 5^27 still fits a 64-bit significand
constexpr int kPowerChunk = 2400;     // keeps every partial product of a wide scaling finite

template <typename T>
T ExactPowerOfTen(int p) {
  T power = 1;
  for (int i = 0; i < p; ++i) power *= 10;
  return power;
}

template <typename T>
T PowerOfTen(int p) {
  if (p <= kExactPowerLimit) return ExactPowerOfTen<T>(p);
  T result = 1;
  T base = 10;
  for (unsigned n = static_cast<unsigned>(p); n != 0; n >>= 1, base *= base) {
    if (n & 1) result *= base;
  }
  return result;
}

// magnitude · 10^p. Within the exact range this is one correctly rounded operation;
// beyond it (values this program never produces) a few roundings remain far below
// the fifteenth digit.
template <typename T>
T ScaleByPowerOfTen(T magnitude, int p) {
  while (p > kPowerChunk || p < -kPowerChunk) {
    const int step = p > 0 ? kPowerChunk : -kPowerChunk;
    magnitude = step > 0 ? magnitude * PowerOfTen<T>(step) : magnitude / PowerOfTen<T>(-step);
    p -= step;
  }
  return p >= 0 ? magnitude * PowerOfTen<T>(p) : magnitude / PowerOfTen<T>(-p);
}

struct Decimal {
  std::string digits;  // d1…dn, no trailing zeros; empty for zero
  int exponent = 0;    // value = 0.d1…dn × 10^exponent
};

template <typename T>
Decimal ToDecimal(T magnitude) {
  Decimal d;
  if (!(magnitude >= T(kSmallestNormal))) return d;

  const int b = BinaryExponent(magnitude);
  int E = ((b * 19728) >> 16) + 1;  // arithmetic shift: the floor, also for negative b
  constexpr T kLow = 100'000'000'000'000'000;
  constexpr T kHigh = 1'000'000'000'000'000'000;

  T scaled = RoundToEven(ScaleByPowerOfTen(magnitude, 18 - E));
  if (scaled < kLow) {
    // The estimate of E overshoots for some far negative exponents; rescale so that
    // the leading digit is never a zero.
    --E;
    scaled = RoundToEven(ScaleByPowerOfTen(magnitude, 18 - E));
  }
  if (scaled >= kHigh) {
    scaled = RoundToEven(scaled / 10);
    ++E;
  }

  std::string eighteen = std::to_string(ToUint64(scaled));
  eighteen.insert(0, 18 - std::min<std::size_t>(18, eighteen.size()), '0');

  // Only the sixteenth digit decides the rounding; the seventeenth and eighteenth don't.
  std::uint64_t kept = std::stoull(eighteen.substr(0, kDigitsKept));
  if (eighteen[kDigitsKept] >= '5') {
    ++kept;
    if (kept == 1'000'000'000'000'000ull) {
      kept = 1;
      ++E;
    }
  }
  d.digits = std::to_string(kept);
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  d.exponent = E;
  return d;
}

// The UTF-8 encoding of one code point.
std::string EncodeUtf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// The format for either the hardware or the software extended type.
template <typename T>
std::string Format(T value, char32_t decimalSeparator) {
  if (IsNaN(value)) return "NAN";
  if (IsInfinite(value)) return value < 0 ? "-INF" : "INF";

  const Decimal d = ToDecimal(Magnitude(value));
  if (d.digits.empty()) return "0";

  const std::string separator = EncodeUtf8(decimalSeparator);
  const int n = static_cast<int>(d.digits.size());
  const int e = d.exponent;
  std::string out = value < 0 ? "-" : "";

  if (e >= -3 && e <= 15) {
    if (e <= 0) {
      out += "0" + separator + std::string(static_cast<std::size_t>(-e), '0') + d.digits;
    } else if (n <= e) {
      out += d.digits + std::string(static_cast<std::size_t>(e - n), '0');
    } else {
      out += d.digits.substr(0, static_cast<std::size_t>(e)) + separator +
             d.digits.substr(static_cast<std::size_t>(e));
    }
    return out;
  }

  out += d.digits[0];
  if (n > 1) out += separator + d.digits.substr(1);
  // Appended in two steps: "E" + string would insert at the front, where GCC 12 sees an
  // overlap that cannot happen (-Wrestrict).
  out += 'E';
  out += std::to_string(e - 1);  // to_string writes "-" for a negative exponent only
  return out;
}

}  // namespace

std::string FormatGeneral15(long double value, char32_t decimalSeparator) {
  return Format(static_cast<Extended>(value), decimalSeparator);
}

std::string FormatGeneral15(SoftExtended value, char32_t decimalSeparator) {
  return Format(value, decimalSeparator);
}

}  // namespace calc
