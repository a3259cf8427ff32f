// The divisor-sum prime count: 1 plus the x in 2…N whose proper divisors sum to 1.
#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>

#include "calc/Progress.h"

namespace calc {

// K for N: 1 for N < 2, otherwise 1 plus the count of x in 2…N with DivisorSum(x) = 1.
std::int32_t CountPrimes(std::int32_t N);

// The sum of the divisors of x other than x, wrapped to 32 bits, for x ≥ 2.
std::int32_t DivisorSum(std::int32_t x);

// The same count, on every CPU the process may use, publishing in `progress` how far it has
// come for any thread to read, and giving up, with no result, soon after a stop is requested.
std::optional<std::int32_t> CountPrimes(std::int32_t N, Progress& progress, std::stop_token stop);

}  // namespace calc
