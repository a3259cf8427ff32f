// The portable path, still without a hardware divide: a few consecutive numbers per c,
// written as plain loops over lanes that a compiler may put in vector registers.
#include <bit>

#include "calc/TrialKernel.h"

namespace calc {
namespace {

constexpr std::uint32_t kLanes = 8;

void SumLanes(const TrialDivisor* divisors, std::uint32_t root, std::uint32_t first,
              std::uint32_t* sums) {
  std::uint32_t sum[kLanes];
  for (std::uint32_t j = 0; j < kLanes; ++j) sum[j] = 1;
  for (std::uint32_t c = 2; c <= root; ++c) {
    const TrialDivisor& d = divisors[c];
    const std::uint32_t product = first * d.inverse + d.offset;
    for (std::uint32_t j = 0; j < kLanes; ++j) {
      const std::uint32_t pair = std::rotr(product + j * d.inverse, static_cast<int>(d.shift));
      sum[j] += pair <= d.limit ? pair : 0;
    }
  }
  for (std::uint32_t j = 0; j < kLanes; ++j) sums[j] = sum[j];
}

}  // namespace

void TrialSums_default(const TrialDivisor* divisors, std::uint32_t root, std::uint32_t first,
                       std::uint32_t count, std::uint32_t* sums) {
  for (std::uint32_t done = 0; done < count; done += kLanes) {
    // Lanes past the end belong to numbers outside the run: computed, never stored.
    std::uint32_t lanes[kLanes];
    SumLanes(divisors, root, first + done, lanes);
    for (std::uint32_t j = 0; j < kLanes && done + j < count; ++j) sums[done + j] = lanes[j];
  }
}

}  // namespace calc
