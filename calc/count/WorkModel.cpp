#include "calc/count/WorkModel.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <optional>
#include <utility>

#include "calc/Extended.h"

namespace calc {
namespace {

// The trials of the numbers counted in upTo but not in below, all of one root, given what each
// of its groups tries there; or, of the coprimes' counts, the trials they skip.
std::uint64_t TrialsBetween(const ClassCounts& upTo, const ClassCounts& below,
                            const std::uint16_t* groupOf,
                            const std::array<std::uint32_t, kWheelGroupCount>& ofGroup) {
  // Bare pointers, as unoptimized builds run this for every root before a count starts.
  const std::uint32_t* high = upTo.data();
  const std::uint32_t* low = below.data();
  const std::uint32_t* each = ofGroup.data();
  std::uint64_t trials = 0;
  for (std::uint32_t k = 0; k < kWheelClasses; ++k) {
    trials += std::uint64_t{high[k] - low[k]} * each[groupOf[k]];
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

const RootTrials& GroupTrials::At(std::uint32_t root) {
  walks_.From(root);
  trials_.everyC = TriesEveryC(root);
  if (trials_.everyC) {
    trials_.whole[0] = walks_.EveryC().TotalAt(root);
    return trials_;
  }
  const Grouping grouping = GroupingOf(root);
  const GroupRange groups = GroupsOf(grouping);
  trials_.splits = false;
  for (std::uint32_t g = groups.first; g < groups.end; ++g) {
    const GroupParts parts = PartsOf(g);
    // A group's last part tries its whole set: the rest, or all of it.
    const std::uint32_t whole = walks_.Of(parts.part[parts.count - 1]).TotalAt(root);
    trials_.whole[g] = whole;
    trials_.skipped[g] = parts.count == 1 ? 0 : whole - walks_.Of(parts.part[0]).TotalAt(root);
    trials_.splits = trials_.splits || parts.count == 2;
  }
  trials_.groupOf = kWheelGroups.groupOf[static_cast<std::size_t>(grouping)].data();
  return trials_;
}

// The trials of the numbers of one root from its square on, the classes counted once.
class TrialCount::WithinRoot {
 public:
  WithinRoot(const CountPlan& plan, std::uint32_t root) : root_(root), first_(root * root) {
    GroupTrials walk(plan);
    trials_ = walk.At(root);
    if (!trials_.everyC) below_ = MembersUpTo(first_ - 1);
    if (!trials_.everyC && trials_.splits) coprimesBelow_ = CoprimeMembersUpTo(first_ - 1);
  }

  std::uint32_t Root() const { return root_; }

  // Those up to x.
  std::uint64_t UpTo(std::uint32_t x) const {
    // Below the wheel's first root every number tries the same c: no classes to count.
    if (trials_.everyC) return std::uint64_t{x - first_ + 1} * trials_.whole[0];
    const std::uint64_t trials =
        TrialsBetween(MembersUpTo(x), below_, trials_.groupOf, trials_.whole);
    if (!trials_.splits) return trials;
    return trials -
           TrialsBetween(CoprimeMembersUpTo(x), coprimesBelow_, trials_.groupOf, trials_.skipped);
  }

 private:
  std::uint32_t root_;
  std::uint32_t first_;
  RootTrials trials_;
  ClassCounts below_{};
  ClassCounts coprimesBelow_{};
};

TrialCount::TrialCount(std::shared_ptr<const CountPlan> plan, Workers& workers)
    : plan_(std::move(plan)) {
  Count(workers);
}

TrialCount::TrialCount(std::uint32_t last, unsigned workers) {
  Workers own(workers);
  plan_ = std::make_shared<const CountPlan>(last, own);
  Count(own);
}

void TrialCount::Count(Workers& workers) {
  const std::uint32_t maxRoot = TruncatedRoot(std::max(Last(), 1u));
  beforeRoot_.assign(maxRoot + 1, 0);
  // Each block of roots on its own, its walks started afresh at its first root; then the
  // trials of each root added up.
  constexpr std::uint32_t kRootsPerBlock = 512;
  const std::uint32_t blocks = (maxRoot + kRootsPerBlock - 1) / kRootsPerBlock;
  std::atomic<std::uint32_t> next{0};
  // Threads pay where there are many blocks, not for the roots of a small count.
  workers.Run(blocks < 8 ? 1 : blocks, [&] {
    for (std::uint32_t b = next++; b < blocks; b = next++) {
      CountRoots(std::max(b * kRootsPerBlock, 1u), std::min((b + 1) * kRootsPerBlock, maxRoot));
    }
  });
  std::partial_sum(beforeRoot_.begin(), beforeRoot_.end(), beforeRoot_.begin());
  top_ = std::make_shared<const WithinRoot>(*plan_, maxRoot);
}

void TrialCount::CountRoots(std::uint32_t first, std::uint32_t end) {
  GroupTrials walks(*plan_);
  ClassCounts below{};
  ClassCounts coprimesBelow{};
  bool belowKnown = false;  // below holds the members up to the root's square
  bool coprimesKnown = false;
  for (std::uint32_t m = first; m < end; ++m) {
    const std::uint32_t next = (m + 1) * (m + 1);
    const RootTrials& trials = walks.At(m);
    // Below the wheel's first root every number tries the same c: no classes to count.
    if (trials.everyC) {
      beforeRoot_[m + 1] = std::uint64_t{next - m * m} * trials.whole[0];
      continue;
    }
    if (!belowKnown) below = MembersUpTo(m * m - 1);
    belowKnown = true;
    const ClassCounts upTo = MembersUpTo(next - 1);
    beforeRoot_[m + 1] = TrialsBetween(upTo, below, trials.groupOf, trials.whole);
    below = upTo;
    if (!trials.splits) {
      coprimesKnown = false;
      continue;
    }
    if (!coprimesKnown) coprimesBelow = CoprimeMembersUpTo(m * m - 1);
    coprimesKnown = true;
    const ClassCounts coprimesUpTo = CoprimeMembersUpTo(next - 1);
    beforeRoot_[m + 1] -=
        TrialsBetween(coprimesUpTo, coprimesBelow, trials.groupOf, trials.skipped);
    coprimesBelow = coprimesUpTo;
  }
}

std::uint64_t TrialCount::UpTo(std::uint32_t x) const {
  if (x == 0) return 0;
  const std::uint32_t root = TruncatedRoot(x);
  if (root == top_->Root()) return beforeRoot_[root] + top_->UpTo(x);
  return beforeRoot_[root] + WithinRoot(*plan_, root).UpTo(x);
}

std::uint32_t TrialCount::FirstFrom(std::uint64_t trial) const {
  // The trials of y start at UpTo(y − 1): the first z = y − 1 ≥ 1 with UpTo(z) ≥ trial.
  const std::uint32_t last = Last();
  if (trial == 0 || last < 2) return 2;
  // z lies in the run of the last root m whose run starts below the trial.
  const auto after = std::lower_bound(beforeRoot_.begin() + 1, beforeRoot_.end(), trial);
  const auto m = static_cast<std::uint32_t>(after - beforeRoot_.begin() - 1);
  const std::uint64_t within = trial - beforeRoot_[m];
  std::optional<WithinRoot> own;
  if (m != top_->Root()) own.emplace(*plan_, m);
  const WithinRoot& ofRoot = own ? *own : *top_;
  std::uint64_t low = std::uint64_t{m} * m;
  std::uint64_t high = std::min<std::uint64_t>(last, (std::uint64_t{m} + 1) * (m + 1) - 1) + 1;
  while (low < high) {
    const std::uint64_t mid = low + (high - low) / 2;
    if (ofRoot.UpTo(static_cast<std::uint32_t>(mid)) >= within) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(low, last) + 1);
}

}  // namespace calc
