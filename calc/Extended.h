// The 80-bit extended type the results are defined in, and the few operations on it
// that the calculation needs beyond + - * /.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

static_assert(LDBL_MANT_DIG == 64, "long double must be x87 extended precision");

namespace calc {

using Extended = long double;

// ⌊√x⌋ through the extended square root, truncated; exact for every 32-bit x.
inline std::uint32_t TruncatedRoot(std::uint32_t x) {
  return static_cast<std::uint32_t>(std::sqrt(static_cast<Extended>(x)));
}

}  // namespace calc
