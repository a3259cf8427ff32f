#include "calc/SoftExtended.h"

#include <climits>
#include <cmath>

namespace calc {
namespace {

constexpr std::uint64_t kTopBit = 1ull << 63;
constexpr std::uint64_t kQuietBit = 1ull << 62;
constexpr int kMaxBiased = SoftExtended::kExponentMask;
constexpr int kBias = SoftExtended::kBias;

// A finite non-zero value as ±significand · 2^(exponent − 63), the significand's top bit set.
struct Unpacked {
  bool negative;
  int exponent;
  std::uint64_t significand;
};

// 128 bits: the product of two significands, or a radicand.
struct Wide {
  std::uint64_t high;
  std::uint64_t low;
};

bool IsNegative(SoftExtended v) { return (v.SignAndExponent() & SoftExtended::kSignBit) != 0; }
int BiasedExponent(SoftExtended v) { return v.SignAndExponent() & SoftExtended::kExponentMask; }
bool IsZero(SoftExtended v) { return BiasedExponent(v) == 0 && v.Significand() == 0; }

SoftExtended Pack(bool negative, int biased, std::uint64_t significand) {
  return SoftExtended::FromBits(
      static_cast<std::uint16_t>((negative ? SoftExtended::kSignBit : 0) | biased), significand);
}
SoftExtended Zero(bool negative) { return Pack(negative, 0, 0); }
SoftExtended Infinity(bool negative) { return Pack(negative, kMaxBiased, kTopBit); }
// What the x87 unit delivers for an invalid operation: the negative quiet "indefinite".
SoftExtended DefaultNaN() { return Pack(true, kMaxBiased, kTopBit | kQuietBit); }
SoftExtended Quiet(SoftExtended nan) {
  return SoftExtended::FromBits(nan.SignAndExponent(), nan.Significand() | kQuietBit);
}

// x87 NaN propagation: of two NaNs the larger significand wins, which also puts a quiet
// NaN before a signalling one; of two equal ones the positive.
SoftExtended PropagateNaN(SoftExtended a, SoftExtended b) {
  if (!IsNaN(a)) return Quiet(b);
  if (!IsNaN(b)) return Quiet(a);
  if (a.Significand() != b.Significand()) {
    return Quiet(a.Significand() > b.Significand() ? a : b);
  }
  return Quiet(IsNegative(a) ? b : a);
}

Unpacked Unpack(SoftExtended v) {
  const bool negative = IsNegative(v);
  const int biased = BiasedExponent(v);
  if (biased != 0) return {negative, biased - kBias, v.Significand()};
  // A subnormal: significand · 2^(1 − bias − 63), normalised here.
  const int shift = std::countl_zero(v.Significand());
  return {negative, 1 - kBias - shift, v.Significand() << shift};
}

// Shifts high:low (high's top bit set) right, keeping every bit shifted out as a sticky
// lowest bit. Beyond 64 places less than half of the lowest unit is left, which rounds away.
void ShiftRightSticky(std::uint64_t& high, std::uint64_t& low, int shift) {
  if (shift > 64) {
    low = 1;
    high = 0;
  } else if (shift == 64) {
    low = high | (low != 0);
    high = 0;
  } else if (shift > 0) {
    const bool sticky = (low << (64 - shift)) != 0;
    low = (low >> shift) | (high << (64 - shift)) | sticky;
    high >>= shift;
  }
}

// ±(high + low / 2^64) · 2^(exponent − 63) with high's top bit set, rounded once to the
// format: to nearest, ties to even, subnormal below the normal range, infinite above it.
SoftExtended RoundAndPack(bool negative, int exponent, std::uint64_t high, std::uint64_t low) {
  int biased = exponent + kBias;
  if (biased <= 0) {
    ShiftRightSticky(high, low, 1 - biased);
    biased = 0;
  }
  if (low > kTopBit || (low == kTopBit && (high & 1) != 0)) {
    ++high;
    if (high == 0) {
      high = kTopBit;
      ++biased;
    } else if (biased == 0 && high == kTopBit) {
      biased = 1;  // a subnormal rounded up into the smallest normal
    }
  }
  if (biased >= kMaxBiased) return Infinity(negative);
  return Pack(negative, biased, high);
}

// The full product, from 32-bit halves so that no compiler extension is needed.
Wide MultiplyWide(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kHalf = 0xFFFF'FFFF;
  const std::uint64_t ll = (a & kHalf) * (b & kHalf);
  const std::uint64_t lh = (a & kHalf) * (b >> 32);
  const std::uint64_t hl = (a >> 32) * (b & kHalf);
  const std::uint64_t hh = (a >> 32) * (b >> 32);
  const std::uint64_t middle = (ll >> 32) + (lh & kHalf) + (hl & kHalf);
  return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & kHalf)};
}

// The next `count` bits of remainder ÷ divisor, long division; remainder < divisor throughout.
std::uint64_t QuotientBits(std::uint64_t& remainder, std::uint64_t divisor, int count) {
  std::uint64_t quotient = 0;
  for (int i = 0; i < count; ++i) {
    const bool carry = (remainder >> 63) != 0;
    remainder <<= 1;
    const bool bit = carry || remainder >= divisor;
    if (bit) remainder -= divisor;
    quotient = quotient << 1 | static_cast<std::uint64_t>(bit);
  }
  return quotient;
}

bool NotLess(Wide a, Wide b) { return a.high != b.high ? a.high > b.high : a.low >= b.low; }
Wide Subtract(Wide a, Wide b) { return {a.high - b.high - (a.low < b.low), a.low - b.low}; }

// ⌊√radicand⌋ for radicand ≥ 2^126, one root bit for every two radicand bits; radicand is
// left holding the remainder, which fits a word until the last two steps.
std::uint64_t WideRoot(Wide& radicand) {
  std::uint64_t root = 0;
  std::uint64_t remainder = 0;
  auto step = [&root, &remainder](std::uint64_t pair) {
    remainder = remainder << 2 | pair;
    const std::uint64_t trial = root << 2 | 1;
    const std::uint64_t take = remainder >= trial;  // without a branch: each is a coin toss
    remainder -= trial & (0 - take);
    root = root << 1 | take;
  };
  for (int shift = 62; shift >= 0; shift -= 2) step(radicand.high >> shift & 3);
  for (int shift = 62; shift >= 4; shift -= 2) step(radicand.low >> shift & 3);
  Wide wide{0, remainder};
  for (int shift = 2; shift >= 0; shift -= 2) {
    wide = {wide.high << 2 | wide.low >> 62, wide.low << 2 | (radicand.low >> shift & 3)};
    const Wide trial{root >> 62, root << 2 | 1};
    const bool take = NotLess(wide, trial);
    if (take) wide = Subtract(wide, trial);
    root = root << 1 | static_cast<std::uint64_t>(take);
  }
  radicand = wide;
  return root;
}

}  // namespace

SoftExtended::SoftExtended(long double value) {
  const bool negative = std::signbit(value);
  if (std::isnan(value)) {
    *this = Quiet(Infinity(negative));
  } else if (std::isinf(value)) {
    *this = Infinity(negative);
  } else if (value != 0) {
    int exponent = 0;
    const long double scaled = std::ldexp(std::frexp(std::fabs(value), &exponent), 64);
    const auto high = static_cast<std::uint64_t>(scaled);
    // The bits below the top 64, where long double has them (49 of them in IEEE quadruple,
    // more only in a double-double); every step here is exact.
    const long double rest = std::ldexp(scaled - static_cast<long double>(high), 64);
    const auto low = static_cast<std::uint64_t>(rest);
    const bool sticky = rest != static_cast<long double>(low);
    *this = RoundAndPack(negative, exponent - 1, high, low | sticky);
  } else {
    *this = Zero(negative);
  }
}

SoftExtended operator*(SoftExtended a, SoftExtended b) {
  const bool negative = IsNegative(a) != IsNegative(b);
  if (IsNaN(a) || IsNaN(b)) return PropagateNaN(a, b);
  if (IsInfinite(a) || IsInfinite(b)) {
    return IsZero(a) || IsZero(b) ? DefaultNaN() : Infinity(negative);
  }
  if (IsZero(a) || IsZero(b)) return Zero(negative);
  const Unpacked x = Unpack(a);
  const Unpacked y = Unpack(b);
  Wide product = MultiplyWide(x.significand, y.significand);
  int exponent = x.exponent + y.exponent;
  if ((product.high & kTopBit) != 0) {
    ++exponent;
  } else {
    product = {product.high << 1 | product.low >> 63, product.low << 1};
  }
  return RoundAndPack(negative, exponent, product.high, product.low);
}

SoftExtended operator/(SoftExtended a, SoftExtended b) {
  const bool negative = IsNegative(a) != IsNegative(b);
  if (IsNaN(a) || IsNaN(b)) return PropagateNaN(a, b);
  if (IsInfinite(a)) return IsInfinite(b) ? DefaultNaN() : Infinity(negative);
  if (IsInfinite(b)) return Zero(negative);
  if (IsZero(b)) return IsZero(a) ? DefaultNaN() : Infinity(negative);
  if (IsZero(a)) return Zero(negative);
  const Unpacked x = Unpack(a);
  const Unpacked y = Unpack(b);
  std::uint64_t remainder = x.significand;
  std::uint64_t high = 0;
  int exponent = x.exponent - y.exponent;
  if (x.significand >= y.significand) {
    remainder -= y.significand;
    high = kTopBit | QuotientBits(remainder, y.significand, 63);
  } else {
    high = QuotientBits(remainder, y.significand, 64);
    --exponent;
  }
  const std::uint64_t roundBit = QuotientBits(remainder, y.significand, 1);
  return RoundAndPack(negative, exponent, high, roundBit << 63 | (remainder != 0));
}

bool operator==(SoftExtended a, SoftExtended b) {
  if (IsNaN(a) || IsNaN(b)) return false;
  if (IsZero(a) && IsZero(b)) return true;
  return a.SignAndExponent() == b.SignAndExponent() && a.Significand() == b.Significand();
}

std::partial_ordering operator<=>(SoftExtended a, SoftExtended b) {
  if (IsNaN(a) || IsNaN(b)) return std::partial_ordering::unordered;
  if (IsZero(a) && IsZero(b)) return std::partial_ordering::equivalent;
  if (IsNegative(a) != IsNegative(b)) {
    return IsNegative(a) ? std::partial_ordering::less : std::partial_ordering::greater;
  }
  // Same sign: the encoding orders magnitudes, subnormals below normals.
  const auto magnitude = BiasedExponent(a) != BiasedExponent(b)
                             ? BiasedExponent(a) <=> BiasedExponent(b)
                             : a.Significand() <=> b.Significand();
  return IsNegative(a) ? 0 <=> magnitude : magnitude <=> 0;
}

SoftExtended SquareRoot(SoftExtended v) {
  if (IsNaN(v)) return Quiet(v);
  if (IsZero(v)) return v;
  if (IsNegative(v)) return DefaultNaN();
  if (IsInfinite(v)) return v;
  const Unpacked x = Unpack(v);
  // An even power of two comes out of the root whole; the radicand keeps the rest.
  const bool odd = (x.exponent & 1) != 0;
  Wide radicand = odd ? Wide{x.significand, 0} : Wide{x.significand >> 1, x.significand << 63};
  const int exponent = odd ? (x.exponent - 1) / 2 : x.exponent / 2;
  const std::uint64_t root = WideRoot(radicand);
  // The exact root is never halfway: it lies above root + ½ exactly when remainder > root.
  const bool aboveHalf = radicand.high != 0 || radicand.low > root;
  const bool inexact = radicand.high != 0 || radicand.low != 0;
  return RoundAndPack(false, exponent, root, aboveHalf ? kTopBit | 1 : inexact);
}

int BinaryExponent(SoftExtended v) {
  if (IsNaN(v)) return FP_ILOGBNAN;
  if (IsInfinite(v)) return INT_MAX;
  if (IsZero(v)) return FP_ILOGB0;
  return Unpack(v).exponent;
}

SoftExtended RoundToEven(SoftExtended v) {
  if (IsNaN(v)) return Quiet(v);
  if (IsInfinite(v) || IsZero(v)) return v;
  const Unpacked x = Unpack(v);
  if (x.exponent >= 63) return v;  // no fraction bits left
  std::uint64_t integer = 0;
  std::uint64_t fraction = 0;  // in units of 2^-64
  if (x.exponent >= 0) {
    integer = x.significand >> (63 - x.exponent);
    fraction = x.significand << (x.exponent + 1);
  } else if (x.exponent == -1) {
    fraction = x.significand;
  }
  if (fraction > kTopBit || (fraction == kTopBit && (integer & 1) != 0)) ++integer;
  const SoftExtended magnitude(integer);
  return Pack(x.negative, BiasedExponent(magnitude), magnitude.Significand());
}

std::uint64_t ToUint64(SoftExtended integral) {
  if (IsNaN(integral) || IsInfinite(integral) || IsZero(integral)) return 0;
  const Unpacked x = Unpack(integral);
  if (x.negative || x.exponent < 0 || x.exponent > 63) return 0;
  return x.significand >> (63 - x.exponent);
}

bool IsNaN(SoftExtended v) {
  return BiasedExponent(v) == kMaxBiased && (v.Significand() << 1) != 0;
}

bool IsInfinite(SoftExtended v) {
  return BiasedExponent(v) == kMaxBiased && (v.Significand() << 1) == 0;
}

SoftExtended Magnitude(SoftExtended v) {
  return SoftExtended::FromBits(v.SignAndExponent() & SoftExtended::kExponentMask, v.Significand());
}

}  // namespace calc
