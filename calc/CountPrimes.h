// The divisor-sum prime count: 1 plus the x in 2…N whose proper divisors sum to 1.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>

namespace calc {

// K for N: 1 for N < 2, otherwise 1 plus the count of x in 2…N with DivisorSum(x) = 1.
std::int32_t CountPrimes(std::int32_t N);

// The sum of the divisors of x other than x, wrapped to 32 bits, for x ≥ 2.
std::int32_t DivisorSum(std::int32_t x);

// Fraction of all trial divisions done, from 0 to 1.
using ProgressCallback = std::function<void(double fraction)>;

// The same count, reporting progress from one thread and giving up, with no result,
// soon after a stop is requested.
std::optional<std::int32_t> CountPrimes(std::int32_t N, const ProgressCallback& progress,
                                        std::stop_token stop);

}  // namespace calc
