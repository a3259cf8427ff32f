#include "calc/CountPrimes.h"

#include <utility>

#include "calc/Extended.h"
#include "calc/count/Count.h"

namespace calc {

std::int32_t DivisorSum(std::int32_t x) {
  const auto ux = static_cast<std::uint32_t>(x);
  const std::uint32_t r = TruncatedRoot(ux);
  std::uint32_t s = 1;  // unsigned, so the sum wraps modulo 2^32 by definition
  for (std::uint32_t c = 2; c <= r; ++c) {
    if (ux % c == 0) s += c + ux / c;
  }
  if (r * r == ux) s -= r;
  return static_cast<std::int32_t>(s);
}

std::optional<std::int32_t> CountPrimes(std::int32_t N, Progress& progress, std::stop_token stop) {
  return CountPrimes(N, progress, std::move(stop), CountSetup{});
}

std::int32_t CountPrimes(std::int32_t N) {
  Progress unread;
  return *CountPrimes(N, unread, {});
}

}  // namespace calc
