#include "calc/CountPrimes.h"

#include "calc/Extended.h"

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

std::optional<std::int32_t> CountPrimes(std::int32_t N, const ProgressCallback& progress,
                                        std::stop_token stop) {
  std::int32_t K = 1;
  if (N < 2) return K;
  std::int32_t x = 2;
  // Counting the rounds down lets N = 2147483647 finish without x overflowing.
  for (std::uint32_t rounds = static_cast<std::uint32_t>(N) - 1; rounds > 0; --rounds, ++x) {
    if (stop.stop_requested()) return std::nullopt;
    if (DivisorSum(x) == 1) ++K;
  }
  if (progress) progress(1.0);
  return K;
}

std::int32_t CountPrimes(std::int32_t N) { return *CountPrimes(N, {}, {}); }

}  // namespace calc
