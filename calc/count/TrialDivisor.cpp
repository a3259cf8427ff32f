#include "calc/count/TrialDivisor.h"

#include <bit>
#include <limits>

namespace calc {
namespace {

// Newton's iteration doubles the correct low bits each round; d is its own inverse
// modulo 8, so four rounds reach 48 ≥ 32 bits.
std::uint32_t InverseOfOdd(std::uint32_t d) {
  std::uint32_t inverse = d;
  for (int round = 0; round < 4; ++round) inverse *= 2 - d * inverse;
  return inverse;
}

}  // namespace

std::vector<TrialDivisor> MakeTrialDivisors(std::uint32_t maxRoot) {
  std::vector<TrialDivisor> divisors(maxRoot + 1, TrialDivisor{0, 0, 0, 0, 0, 0});
  for (std::uint32_t c = 1; c <= maxRoot; ++c) {
    const auto shift = static_cast<std::uint32_t>(std::countr_zero(c));
    const std::uint32_t inverse = InverseOfOdd(c >> shift);
    const std::uint32_t limit = std::numeric_limits<std::uint32_t>::max() / c;
    const std::uint32_t offset = c * c * inverse;
    divisors[c] = TrialDivisor{inverse, limit, shift, offset, ~limit, offset + ~limit};
  }
  return divisors;
}

}  // namespace calc
