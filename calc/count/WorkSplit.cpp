#include "calc/count/WorkSplit.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <numeric>
#include <utility>

#include "calc/Extended.h"
#include "calc/count/TrialPlan.h"
#include "calc/count/Workers.h"

namespace calc {
namespace {

// The trials of the numbers counted in upTo but not in below, all of one root, given what each
// class tries there; or, of the coprimes' counts, the trials they skip.
std::uint64_t TrialsBetween(const ClassCounts& upTo, const ClassCounts& below,
                            const ClassCounts& tried) {
  // Bare pointers, as unoptimized builds run this for every root before a count starts.
  const std::uint32_t* high = upTo.data();
  const std::uint32_t* low = below.data();
  const std::uint32_t* each = tried.data();
  std::uint64_t trials = 0;
  for (std::uint32_t k = 0; k < kWheelClasses; ++k) {
    trials += std::uint64_t{high[k] - low[k]} * each[k];
  }
  return trials;
}

}  // namespace

std::uint64_t PlainTrialsUpTo(std::uint32_t x) {
  if (x == 0) return 0;
  // The numbers with root m fill m² … (m + 1)² − 1: 2m + 1 of them at m − 1 trials each.
  const std::uint64_t root = TruncatedRoot(x);
  const std::uint64_t m = root - 1;  // the complete runs below root² are those of 1…m
  const std::uint64_t complete = m * (m + 1) * (2 * m + 1) / 3 - m * (m + 1) / 2 - m;
  return complete + (x - root * root + 1) * (root - 1);
}

// The trials of the numbers of one root from its square on, the classes counted once.
class TrialCount::WithinRoot {
 public:
  explicit WithinRoot(std::uint32_t root)
      : first_(root * root),
        everyC_(TriesEveryC(root)),
        splits_(!everyC_ && GroupingSplits(GroupingOf(root))),
        below_(everyC_ ? ClassCounts{} : MembersUpTo(first_ - 1)),
        coprimesBelow_(splits_ ? CoprimeMembersUpTo(first_ - 1) : ClassCounts{}),
        tried_(TrialsMadeUpTo(root)),
        skipped_(SkippedByCoprimesUpTo(root)) {}

  // Those up to x.
  std::uint64_t UpTo(std::uint32_t x) const {
    // Below the wheel's first root every number tries the same c: no classes to count.
    if (everyC_) return std::uint64_t{x - first_ + 1} * tried_[0];
    const std::uint64_t trials = TrialsBetween(MembersUpTo(x), below_, tried_);
    return splits_ ? trials - TrialsBetween(CoprimeMembersUpTo(x), coprimesBelow_, skipped_)
                   : trials;
  }

 private:
  std::uint32_t first_;
  bool everyC_;
  bool splits_;
  ClassCounts below_;
  ClassCounts coprimesBelow_;
  ClassCounts tried_;
  ClassCounts skipped_;
};

TrialCount::TrialCount(std::uint32_t last, unsigned workers) : last_(last) {
  const std::uint32_t maxRoot = TruncatedRoot(last);
  beforeRoot_.assign(std::max<std::uint32_t>(maxRoot, 1) + 1, 0);
  // Each block of roots on its own, from counts worked out afresh at its first root; then the
  // trials of each root added up.
  constexpr std::uint32_t kRootsPerBlock = 512;
  const std::uint32_t blocks = (maxRoot + kRootsPerBlock - 1) / kRootsPerBlock;
  std::atomic<std::uint32_t> next{0};
  // Threads pay where there are many blocks, not for the roots of a small count.
  RunWorkers(blocks < 8 ? 1 : std::clamp(workers, 1u, blocks), [&] {
    for (std::uint32_t b = next++; b < blocks; b = next++) {
      CountRoots(std::max(b * kRootsPerBlock, 1u), std::min((b + 1) * kRootsPerBlock, maxRoot));
    }
  });
  std::partial_sum(beforeRoot_.begin(), beforeRoot_.end(), beforeRoot_.begin());
}

void TrialCount::CountRoots(std::uint32_t first, std::uint32_t end) {
  ClassCounts below{};
  ClassCounts tried{};
  ClassCounts skipped{};
  ClassCounts coprimesBelow{};
  for (std::uint32_t m = first; m < end; ++m) {
    const std::uint32_t next = (m + 1) * (m + 1);
    // Below the wheel's first root every number tries the same c: no classes to count.
    if (TriesEveryC(m)) {
      beforeRoot_[m + 1] = std::uint64_t{next - m * m} * TrialsMadeUpTo(kTriesEveryC, m);
      continue;
    }
    const bool fresh = m == first || TriesEveryC(m - 1);
    const bool splits = GroupingSplits(GroupingOf(m));
    if (fresh || GroupingOf(m) != GroupingOf(m - 1)) {  // where the groups change
      tried = TrialsMadeUpTo(m);
      skipped = SkippedByCoprimesUpTo(m);
      if (splits) coprimesBelow = CoprimeMembersUpTo(m * m - 1);
    } else {
      AddTrialsOfRoot(tried, m);  // the same counts, at less cost
      AddSkipsOfRoot(skipped, m);
    }
    if (fresh) below = MembersUpTo(m * m - 1);
    const ClassCounts upTo = MembersUpTo(next - 1);
    beforeRoot_[m + 1] = TrialsBetween(upTo, below, tried);
    below = upTo;
    if (splits) {
      const ClassCounts coprimesUpTo = CoprimeMembersUpTo(next - 1);
      beforeRoot_[m + 1] -= TrialsBetween(coprimesUpTo, coprimesBelow, skipped);
      coprimesBelow = coprimesUpTo;
    }
  }
}

std::uint64_t TrialCount::UpTo(std::uint32_t x) const {
  if (x == 0) return 0;
  const std::uint32_t root = TruncatedRoot(x);
  return beforeRoot_[root] + WithinRoot(root).UpTo(x);
}

std::uint32_t TrialCount::FirstFrom(std::uint64_t trial) const {
  // The trials of y start at UpTo(y − 1): the first z = y − 1 ≥ 1 with UpTo(z) ≥ trial.
  if (trial == 0 || last_ < 2) return 2;
  // z lies in the run of the last root m whose run starts below the trial.
  const auto after = std::lower_bound(beforeRoot_.begin() + 1, beforeRoot_.end(), trial);
  const auto m = static_cast<std::uint32_t>(after - beforeRoot_.begin() - 1);
  const std::uint64_t within = trial - beforeRoot_[m];
  const WithinRoot ofRoot(m);
  std::uint64_t low = std::uint64_t{m} * m;
  std::uint64_t high = std::min<std::uint64_t>(last_, (std::uint64_t{m} + 1) * (m + 1) - 1) + 1;
  while (low < high) {
    const std::uint64_t mid = low + (high - low) / 2;
    if (ofRoot.UpTo(static_cast<std::uint32_t>(mid)) >= within) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(low, last_) + 1);
}

WorkSplit::WorkSplit(TrialCount trials, const ChunkSizes& sizes) : trials_(std::move(trials)) {
  const std::uint32_t last = trials_.Last();
  if (last < 2) return;
  const std::uint64_t total = trials_.UpTo(last);
  const std::uint64_t longest = std::max<std::uint64_t>(sizes.longest, 1);
  const std::uint64_t shortest = std::clamp<std::uint64_t>(sizes.shortest, 1, longest);
  // Half the share of each worker of what is left: what they still have to do when the last
  // long chunk is taken is shared out in ever shorter ones.
  const std::uint64_t parts = 2 * std::uint64_t{std::max(sizes.workers, 1u)};
  std::uint64_t start = 0;
  do {
    starts_.push_back(start);
    start += std::clamp((total - start) / parts, shortest, longest);
  } while (start < total);
}

WorkSplit::Range WorkSplit::Chunk(std::uint64_t index) const {
  const std::uint32_t first = index == 0 ? 2 : trials_.FirstFrom(starts_[index]);
  const std::uint32_t last =
      index + 1 >= starts_.size() ? trials_.Last() : trials_.FirstFrom(starts_[index + 1]) - 1;
  return Range{first, last};
}

}  // namespace calc
