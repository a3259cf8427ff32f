// The 80-bit extended type the results are defined in, and the few operations on it
// that the calculation needs beyond * / and comparison. Where long double lacks the
// 64-bit significand (or VORDALIN_SOFT_EXTENDED asks for it) the software type stands in.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "calc/SoftExtended.h"

namespace calc {

// kSmallestNormal: the smallest positive normal value. The build defines
// VORDALIN_SOFT_EXTENDED where needed; the second test serves a build made without it.
#if defined(VORDALIN_SOFT_EXTENDED) || LDBL_MANT_DIG != 64
using Extended = SoftExtended;
inline constexpr Extended kSmallestNormal = kSoftSmallestNormal;
#else
using Extended = long double;
inline constexpr Extended kSmallestNormal = LDBL_MIN;
#endif

inline Extended ToExtended(std::int32_t value) { return static_cast<Extended>(value); }

// The helpers below are overloaded for SoftExtended in calc/SoftExtended.h.

inline long double SquareRoot(long double v) { return std::sqrt(v); }

// b with 2^b ≤ |v| < 2^(b+1), for finite non-zero v.
inline int BinaryExponent(long double v) { return std::ilogb(v); }

// The nearest integer, ties to even (the default rounding mode is never changed here).
inline long double RoundToEven(long double v) { return std::nearbyint(v); }

// The integer part of a value in [0, 2^64).
inline std::uint64_t ToUint64(long double v) { return static_cast<std::uint64_t>(v); }

inline bool IsNaN(long double v) { return std::isnan(v); }
inline bool IsInfinite(long double v) { return std::isinf(v); }
inline long double Magnitude(long double v) { return std::fabs(v); }

// ⌊√x⌋ through the square root in T, truncated; exact for every 32-bit x.
template <typename T>
std::uint32_t TruncatedRootIn(std::uint32_t x) {
  return static_cast<std::uint32_t>(ToUint64(SquareRoot(T(x))));
}

inline std::uint32_t TruncatedRoot(std::uint32_t x) { return TruncatedRootIn<Extended>(x); }

}  // namespace calc
