// The plain loop, which every fast path is held against: DivisorSum for every x, each trial a
// hardware division.
#pragma once

#include <cstdint>

namespace calc {

std::int32_t PlainCountPrimes(std::int32_t N);

// The plain loop's x in first…last (2 ≤ first ≤ last) whose divisor sum is 1.
std::int32_t PlainCountOnes(std::int32_t first, std::int32_t last);

}  // namespace calc
