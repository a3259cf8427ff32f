// The portable path, still without a hardware divide: a few numbers of one class per c,
// written as plain loops over lanes that a compiler may put in vector registers.
#include <bit>

#include "calc/count/TrialKernel.h"

namespace calc {
namespace {

constexpr std::uint32_t kLanes = 8;

// kMasked: only the lanes with from ≤ x take the trial.
template <bool kEven, bool kMasked>
[[gnu::always_inline]] inline void Try(const TrialDivisor& d, std::uint32_t from,
                                       const std::uint32_t* x, std::uint32_t* sum) {
  for (std::uint32_t j = 0; j < kLanes; ++j) {
    std::uint32_t pair = x[j] * d.inverse + d.offset;
    if (kEven) pair = std::rotr(pair, static_cast<int>(d.shift));
    const bool taking = !kMasked || from <= x[j];
    sum[j] += taking && pair <= d.limit ? pair : 0;
  }
}

// Inlined, down to the lanes' own arrays: only there does gcc put them in vector registers.
template <bool kEven>
[[gnu::always_inline]] inline void TryAll(const TrialRow& row, std::uint32_t every,
                                          std::uint32_t some, const std::uint32_t* x,
                                          std::uint32_t* sum) {
  std::uint32_t i = 0;
  for (; i < every; ++i) Try<kEven, false>(row.divisor[i], 0, x, sum);
  for (; i < some; ++i) Try<kEven, true>(row.divisor[i], row.from[i], x, sum);
}

}  // namespace

void TrialSums_default(const TrialList& trials, const ClassRun& run, std::uint32_t* sums) {
  const std::uint32_t span = kLanes / run.perPeriod * run.period;
  for (std::uint32_t done = 0; done < run.count; done += kLanes) {
    const std::uint32_t length = run.count - done < kLanes ? run.count - done : kLanes;
    const TileTrials tileTrials = TrialsOfMembers(trials, run, done, done + length - 1);
    std::uint32_t x[kLanes];
    std::uint32_t half[kLanes];
    std::uint32_t sum[kLanes];
    for (std::uint32_t j = 0; j < kLanes; ++j) {
      x[j] = run.x[j] + done / kLanes * span;
      half[j] = x[j] / 2;
      sum[j] = 1;
    }
    TryAll<false>(trials.odd, tileTrials.every.odd, tileTrials.some.odd, x, sum);
    // Only runs of even numbers have halved trials.
    TryAll<false>(trials.halved, tileTrials.every.halved, tileTrials.some.halved, half, sum);
    TryAll<true>(trials.rotated, tileTrials.every.rotated, tileTrials.some.rotated, x, sum);
    // Lanes past the end belong to numbers outside the run: computed, never stored.
    for (std::uint32_t j = 0; j < length; ++j) sums[done + j] = sum[j];
  }
}

}  // namespace calc
