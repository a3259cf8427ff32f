// The portable path, still without a hardware divide: a few numbers of one class per c,
// written as plain loops over lanes that a compiler may put in vector registers.
#include <bit>

#include "calc/TrialKernel.h"

namespace calc {
namespace {

constexpr std::uint32_t kLanes = 8;

template <bool kEven>
void TryEach(const TrialDivisor* divisors, std::uint32_t count, const std::uint32_t* x,
             std::uint32_t* sum) {
  for (std::uint32_t i = 0; i < count; ++i) {
    const TrialDivisor& d = divisors[i];
    for (std::uint32_t j = 0; j < kLanes; ++j) {
      std::uint32_t pair = x[j] * d.inverse + d.offset;
      if (kEven) pair = std::rotr(pair, static_cast<int>(d.shift));
      sum[j] += pair <= d.limit ? pair : 0;
    }
  }
}

}  // namespace

void TrialSums_default(const TrialList& trials, const ClassRun& run, std::uint32_t* sums) {
  const std::uint32_t span = kLanes / run.perPeriod * run.period;
  for (std::uint32_t done = 0; done < run.count; done += kLanes) {
    std::uint32_t x[kLanes];
    std::uint32_t sum[kLanes];
    for (std::uint32_t j = 0; j < kLanes; ++j) {
      x[j] = run.x[j] + done / kLanes * span;
      sum[j] = 1;
    }
    TryEach<false>(trials.odd, trials.oddCount, x, sum);
    TryEach<true>(trials.even, trials.evenCount, x, sum);
    // Lanes past the end belong to numbers outside the run: computed, never stored.
    for (std::uint32_t j = 0; j < kLanes && done + j < run.count; ++j) sums[done + j] = sum[j];
  }
}

}  // namespace calc
