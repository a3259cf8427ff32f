// The portable path, still without a hardware divide: a few numbers of one group per c,
// written as plain loops over lanes that a compiler may put in vector registers.
#include <bit>

#include "calc/count/TrialKernel.h"

namespace calc {
namespace {

constexpr std::uint32_t kLanes = 8;

// The trial of one c on lanes n (x, or x >> j for a shifted trial); kMasked: only the lanes
// with from ≤ x take it.
template <bool kRotated, bool kMasked>
[[gnu::always_inline]] inline void Try(const TrialDivisor& d, std::uint32_t offset,
                                       std::uint32_t from, const std::uint32_t* n,
                                       const std::uint32_t* x, std::uint32_t* sum) {
  for (std::uint32_t j = 0; j < kLanes; ++j) {
    std::uint32_t pair = n[j] * d.inverse + offset;
    if (kRotated) pair = std::rotr(pair, static_cast<int>(d.shift));
    const bool taking = !kMasked || from <= x[j];
    sum[j] += taking && pair <= d.limit ? pair : 0;
  }
}

// Inlined, down to the lanes' own arrays: only there does gcc put them in vector registers.
// kShift: the trials of 2^kShift·d made on x >> kShift from the row of odd d.
template <bool kRotated, std::uint32_t kShift>
[[gnu::always_inline]] inline void TryAll(const TrialRow& row, std::uint32_t every,
                                          std::uint32_t some, const std::uint32_t* n,
                                          const std::uint32_t* x, std::uint32_t* sum) {
  std::uint32_t i = 0;
  for (; i < every; ++i) {
    Try<kRotated, false>(row.divisor[i], ShiftedOffset(row.divisor[i], kShift), 0, n, x, sum);
  }
  for (; i < some; ++i) {
    Try<kRotated, true>(row.divisor[i], ShiftedOffset(row.divisor[i], kShift),
                        row.from[i] << 2 * kShift, n, x, sum);
  }
}

template <std::uint32_t kShift>
[[gnu::always_inline]] inline void TryShifted(const TrialList& trials, const TileTrials& tile,
                                              const std::uint32_t* x, std::uint32_t* sum) {
  if (tile.some.shifted[kShift - 1] == 0) return;
  std::uint32_t n[kLanes];
  for (std::uint32_t j = 0; j < kLanes; ++j) n[j] = x[j] >> kShift;
  TryAll<false, kShift>(trials.shifted, tile.every.shifted[kShift - 1],
                        tile.some.shifted[kShift - 1], n, x, sum);
}

}  // namespace

void TrialSums_default(const TrialList& trials, const ClassRun& run, std::uint32_t* sums) {
  for (std::uint32_t done = 0; done < run.count; done += kLanes) {
    const std::uint32_t length = run.count - done < kLanes ? run.count - done : kLanes;
    const TileTrials tile = TrialsOfMembers(trials, run, done, done + length - 1);
    std::uint32_t x[kLanes];
    std::uint32_t sum[kLanes];
    for (std::uint32_t j = 0; j < kLanes; ++j) {
      x[j] = run.x[done + j];
      sum[j] = 1;
    }
    TryAll<false, 0>(trials.odd, tile.every.odd, tile.some.odd, x, x, sum);
    TryShifted<1>(trials, tile, x, sum);
    TryShifted<2>(trials, tile, x, sum);
    TryShifted<3>(trials, tile, x, sum);
    static_assert(kMaxShift == 3);
    TryAll<true, 0>(trials.rotated, tile.every.rotated, tile.some.rotated, x, x, sum);
    // Lanes past the end belong to numbers outside the run: computed, never stored.
    for (std::uint32_t j = 0; j < length; ++j) sums[done + j] = sum[j];
  }
}

}  // namespace calc
