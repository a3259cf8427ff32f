#include "calc/count/KnownSums.h"

#include <cstdint>
#include <vector>

#include "calc/Extended.h"
#include "calc/count/CountRange.h"
#include "calc/count/PlainSum.h"
#include "calc/count/TrialDivisor.h"

namespace calc {

namespace {

struct Window {
  std::uint32_t first;
  std::uint32_t last;
};

// Through the range, as a count sums them: consecutive runs, where the wheel starts (at the
// square 200²), and one run across 209² and 210² whose groups fill several registers.
// 209·210 below 210² meets the shifted c = 210 masked; 209·211, odd, meets c = 209 and 211.
constexpr Window kRangeWindows[] = {
    {2, 600}, {200 * 200 - 10, 200 * 200 + 10}, {209 * 211 - 429, 210 * 210 + 10}};

// Through one kernel call each, trying every c: around the first x whose sum wraps, 537213600;
// the largest square, whose left neighbour meets c = 46340 masked; the top of the range. A
// range that reaches them would cost milliseconds to prepare, more than a small count.
constexpr std::uint32_t kTopRoot = 46340;
constexpr Window kEveryCWindows[] = {{537213600 - 1, 537213600},
                                     {kTopRoot * kTopRoot - 1, kTopRoot* kTopRoot},
                                     {2147483647, 2147483647}};

bool AllPlain(const std::vector<std::int32_t>& sums, std::uint32_t first) {
  for (std::uint32_t i = 0; i < sums.size(); ++i) {
    if (static_cast<std::uint32_t>(sums[i]) != PlainSum(first + i)) return false;
  }
  return true;
}

// Every c up to the top root as a run of consecutive numbers tries them: odd c plainly, even
// ones rotated, each with the least number that takes its trial.
class EveryC {
 public:
  EveryC() {
    const std::vector<TrialDivisor> divisors = MakeTrialDivisors(kTopRoot);
    for (auto* column : {&odd_, &even_}) column->reserve(kTopRoot / 2);
    for (auto* column : {&oddFrom_, &evenFrom_}) column->reserve(kTopRoot / 2);
    for (std::uint32_t c = 2; c <= kTopRoot; ++c) {
      (c % 2 == 1 ? odd_ : even_).push_back(divisors[c]);
      (c % 2 == 1 ? oddFrom_ : evenFrom_).push_back(c * c);
    }
  }

  // The sums of a window of at most kMaxLanes numbers, from one call of the kernel.
  std::vector<std::int32_t> Sums(TrialKernel kernel, const Window& window) const {
    const std::uint32_t root = TruncatedRoot(window.first);
    TrialList trials;
    trials.set[0] = RowSet{TrialRow{odd_.data(), oddFrom_.data()}, TrialRow{},
                           TrialRow{even_.data(), evenFrom_.data()}};
    trials.firstRoot = root;
    trials.roots = TruncatedRoot(window.last) - root + 1;
    for (std::uint32_t k = 0; k < trials.roots; ++k) {
      trials.upTo[0][k] = TrialsByKind{(root + k - 1) / 2, {}, (root + k) / 2};
    }
    // Readable a whole register past the window.
    std::uint32_t x[2 * kMaxLanes];
    for (std::uint32_t l = 0; l < 2 * kMaxLanes; ++l) x[l] = window.first + l;
    const MemberSpan run{x, window.last - window.first + 1};
    std::uint32_t sums[kMaxLanes];
    kernel(trials, run, sums);
    std::vector<std::int32_t> result;
    for (std::uint32_t i = 0; i < run.count; ++i) {
      // The kernel meets a square's root twice.
      const std::uint32_t x = window.first + i;
      const std::uint32_t r = TruncatedRoot(x);
      result.push_back(static_cast<std::int32_t>(sums[i] - (r * r == x ? r : 0)));
    }
    return result;
  }

 private:
  std::vector<TrialDivisor> odd_;
  std::vector<TrialDivisor> even_;
  std::vector<std::uint32_t> oddFrom_;
  std::vector<std::uint32_t> evenFrom_;
};

}  // namespace

bool GivesKnownSums(TrialKernel kernel) {
  const DivisorSumRange range(kernel, kRangeWindows[std::size(kRangeWindows) - 1].last);
  for (const Window& window : kRangeWindows) {
    if (!AllPlain(range.Sums(window.first, window.last), window.first)) return false;
  }
  const EveryC everyC;
  for (const Window& window : kEveryCWindows) {
    if (!AllPlain(everyC.Sums(kernel, window), window.first)) return false;
  }
  return true;
}

KernelPath FirstSoundPath(std::span<const KernelPath> fastestFirst,
                          TrialKernel (*kernelOf)(KernelPath)) {
  for (KernelPath path : fastestFirst) {
    if (IsSupported(path) && GivesKnownSums(kernelOf(path))) return path;
  }
  return KernelPath::kDefault;
}

KernelPath ChooseKernelPath() { return FirstSoundPath(VectorPathsFastestFirst(false), KernelFor); }

}  // namespace calc
