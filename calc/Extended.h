// The 80-bit extended type the results are defined in, and the few operations on it
// that the calculation needs beyond + - * / and comparison.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

static_assert(LDBL_MANT_DIG == 64, "long double must be x87 extended precision");

namespace calc {

using Extended = long double;

inline Extended ToExtended(std::int32_t value) { return static_cast<Extended>(value); }

// ⌊√x⌋ through the extended square root, truncated; exact for every 32-bit x.
inline std::uint32_t TruncatedRoot(std::uint32_t x) {
  return static_cast<std::uint32_t>(std::sqrt(static_cast<Extended>(x)));
}

// b with 2^b ≤ |v| < 2^(b+1), for finite non-zero v.
inline int BinaryExponent(Extended v) { return std::ilogb(v); }

// The nearest integer, ties to even (the default rounding mode is never changed here).
inline Extended RoundToEven(Extended v) { return std::nearbyint(v); }

// An integral value in [0, 2^64) as an integer.
inline std::uint64_t ToUint64(Extended integral) { return static_cast<std::uint64_t>(integral); }

inline bool IsNaN(Extended v) { return std::isnan(v); }
inline bool IsInfinite(Extended v) { return std::isinf(v); }
inline Extended Magnitude(Extended v) { return std::fabs(v); }

// The smallest positive normal value.
inline constexpr Extended kSmallestNormal = LDBL_MIN;

}  // namespace calc
