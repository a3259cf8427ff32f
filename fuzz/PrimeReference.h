// The prime count by a sieve of Eratosthenes, independent of the divisor-sum count.
#pragma once

#include <cstdint>

namespace fuzz {

// The number of primes p with 2 ≤ p ≤ n, for any 32-bit n (0 below 2).
std::int32_t PrimesUpTo(std::int32_t n);

}  // namespace fuzz
