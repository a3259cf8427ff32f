// The divisor sum the plain way, each trial a hardware division: the reference the engine's
// fast paths are held against, and the public DivisorSum.
#pragma once

#include <cstdint>

#include "calc/Extended.h"

namespace calc {

// 1 + Σ (c + x/c) over the c in 2…⌊√x⌋ dividing x, a square's root once, modulo 2^32, x ≥ 2.
inline std::uint32_t PlainSum(std::uint32_t x) {
  const std::uint32_t r = TruncatedRoot(x);
  std::uint32_t s = 1;  // unsigned, so the sum wraps modulo 2^32 by definition
  for (std::uint32_t c = 2; c <= r; ++c) {
    if (x % c == 0) s += c + x / c;
  }
  if (r * r == x) s -= r;
  return s;
}

}  // namespace calc
