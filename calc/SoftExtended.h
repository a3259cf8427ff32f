// The x87 80-bit extended type in software, for compilers whose long double lacks the
// 64-bit significand: only the operations the calculation needs, each rounded once to
// nearest-even with the 15-bit exponent, subnormals, infinities and NaNs of the hardware.
#pragma once

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>

namespace calc {

class SoftExtended {
 public:
  constexpr SoftExtended() = default;  // +0

  // Exact, and implicit like the built-in conversion, so that 10 or 100 mix with it.
  template <std::integral I>
  constexpr SoftExtended(I value) {
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    if (magnitude == 0) return;
    const int shift = std::countl_zero(magnitude);
    significand_ = magnitude << shift;
    signAndExponent_ = static_cast<std::uint16_t>((negative ? kSignBit : 0) | (kBias + 63 - shift));
  }

  // The nearest value, ties to even, where long double is wider; exact otherwise.
  explicit SoftExtended(long double value);

  // The x87 memory layout: sign and biased exponent, and the significand with its
  // explicit integer bit.
  static constexpr SoftExtended FromBits(std::uint16_t signAndExponent, std::uint64_t significand) {
    SoftExtended v;
    v.signAndExponent_ = signAndExponent;
    v.significand_ = significand;
    return v;
  }
  constexpr std::uint16_t SignAndExponent() const { return signAndExponent_; }
  constexpr std::uint64_t Significand() const { return significand_; }

  friend SoftExtended operator*(SoftExtended a, SoftExtended b);
  friend SoftExtended operator/(SoftExtended a, SoftExtended b);
  SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

  // IEEE comparison: NaN is unordered, -0 equals +0.
  friend bool operator==(SoftExtended a, SoftExtended b);
  friend std::partial_ordering operator<=>(SoftExtended a, SoftExtended b);

  static constexpr std::uint16_t kSignBit = 0x8000;
  static constexpr std::uint16_t kExponentMask = 0x7FFF;
  static constexpr int kBias = 16383;

 private:
  std::uint64_t significand_ = 0;
  std::uint16_t signAndExponent_ = 0;
};

// The helpers of calc/Extended.h for the software type.
SoftExtended SquareRoot(SoftExtended v);
int BinaryExponent(SoftExtended v);
SoftExtended RoundToEven(SoftExtended v);
std::uint64_t ToUint64(SoftExtended integral);
bool IsNaN(SoftExtended v);
bool IsInfinite(SoftExtended v);
SoftExtended Magnitude(SoftExtended v);

// The smallest positive normal value, LDBL_MIN of the x87 type.
inline constexpr SoftExtended kSoftSmallestNormal = SoftExtended::FromBits(1, 1ull << 63);

}  // namespace calc
