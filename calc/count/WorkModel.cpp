#include "calc/count/WorkModel.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <numeric>
#include <optional>
#include <utility>

#include "calc/Extended.h"

namespace calc {
namespace {

// The trials of the numbers counted in upTo but not in below, all of one root, given what each
// of its groups' members adds there: weights that may be negative, summed modulo 2^64.
std::uint64_t TrialsBetween(const ClassCounts& upTo, const ClassCounts& below,
                            const std::uint16_t* groupOf,
                            const std::array<std::int32_t, kWheelGroupCount>& ofGroup) {
  // Bare pointers, as unoptimized builds run this for every root before a count starts.
  const std::uint32_t* high = upTo.data();
  const std::uint32_t* low = below.data();
  const std::int32_t* each = ofGroup.data();
  std::uint64_t trials = 0;
  for (std::uint32_t k = 0; k < kWheelClasses; ++k) {
    trials += std::uint64_t{high[k] - low[k]} *
              static_cast<std::uint64_t>(static_cast<std::int64_t>(each[groupOf[k]]));
  }
  return trials;
}

// Those of the coprimes to each set of tables, [0] being all of them.
std::uint64_t TrialsBetween(const CoprimeCounts& upTo, const CoprimeCounts& below,
                            const RootTrials& trials) {
  std::uint64_t sum = 0;
  for (std::uint32_t tables = 0; tables < kCoprimeSets; ++tables) {
    sum += TrialsBetween(upTo[tables], below[tables], trials.groupOf, trials.weight[tables]);
  }
  return sum;
}

// [class], bit o: whether the trial sets of odd part o try the c of the class: their rows hold
// it, as an odd or a rotated c, or its odd part serves it shifted.
static_assert(kOddParts <= 64, "an odd part is told by a bit of 64");
constexpr auto kOddPartsTrying = [] {
  std::array<std::uint64_t, kWheelClasses> parts{};
  for (std::uint32_t k = 0; k < kWheelClasses; ++k) {
    for (std::uint32_t odd = 0; odd < kOddParts; ++odd) {
      if (IsTriedOfClass(ClassOf(odd, kMaxShift), k)) parts[k] |= std::uint64_t{1} << odd;
    }
  }
  return parts;
}();

}  // namespace

std::uint64_t PlainTrialsUpTo(std::uint32_t x) {
  if (x == 0) return 0;
  // The numbers with root m fill m² … (m + 1)² − 1: 2m + 1 of them at m − 1 trials each.
  const std::uint64_t root = TruncatedRoot(x);
  const std::uint64_t m = root - 1;  // the complete runs below root² are those of 1…m
  const std::uint64_t complete = m * (m + 1) * (2 * m + 1) / 3 - m * (m + 1) / 2 - m;
  return complete + (x - root * root + 1) * (root - 1);
}

void GroupTrials::Start(std::uint32_t root, Grouping grouping) {
  walks_.From(root);
  totals_ = {};
  const GroupRange groups = GroupsOf(grouping);
  for (std::uint32_t g = groups.first; g < groups.end; ++g) {
    const std::uint32_t set = TrialSetOf(g);
    totals_[OddPartOf(set)][TwosOf(set)] = walks_.TotalsOf(OddPartOf(set), TwosOf(set), root);
  }
}

void GroupTrials::Add(std::uint32_t c, std::uint32_t fromTwos) {
  // Where the grouping splits, c is in the rows of the tables dividing it, tried by the parts
  // of the coprime tables outside them; otherwise in the one set of rows.
  const std::uint32_t dividing = GroupingSplits(grouping_) ? TablesDividing(c) : 0;
  for (std::uint64_t parts = kOddPartsTrying[WheelClassOf(c)]; parts != 0; parts &= parts - 1) {
    auto& ofOdd = totals_[static_cast<std::size_t>(std::countr_zero(parts))];
    for (std::uint32_t twos = fromTwos; twos <= kMaxShift; ++twos) {
      std::uint32_t* ofTwos = ofOdd[twos].data();
      for (std::uint32_t tables = 0; tables < kCoprimeSets; ++tables) {
        ofTwos[tables] += (tables & dividing) == 0;
      }
    }
  }
}

void GroupTrials::Step(std::uint32_t root) {
  // An odd root is an odd c of every power of 2; 2^j times an odd d, j ≤ kMaxShift, brings d
  // into the shifted trials of the sets with 2^j or more; a higher power of 2 is a rotated c of
  // the sets with 2^kMaxShift.
  const auto twos = static_cast<std::uint32_t>(std::countr_zero(root));
  if (twos == 0) {
    Add(root, 0);
  } else if (twos <= kMaxShift) {
    Add(root >> twos, twos);
  } else {
    Add(root, kMaxShift);
  }
}

const RootTrials& GroupTrials::At(std::uint32_t root) {
  trials_.everyC = TriesEveryC(root);
  if (trials_.everyC) {
    started_ = false;
    walks_.From(root);
    trials_.weight[0][0] = static_cast<std::int32_t>(walks_.EveryCTotal(root));
    return trials_;
  }
  const Grouping grouping = GroupingOf(root);
  if (started_ && grouping == grouping_ && root == root_ + 1) {
    Step(root);
  } else {
    grouping_ = grouping;
    Start(root, grouping);
  }
  started_ = true;
  root_ = root;
  // On bare pointers, as unoptimized builds run this for every root before a count starts.
  std::int32_t* weightOf[kCoprimeSets];
  for (std::uint32_t tables = 0; tables < kCoprimeSets; ++tables) {
    weightOf[tables] = trials_.weight[tables].data();
  }
  const bool splits = GroupingSplits(grouping);
  const GroupRange groups = GroupsOf(grouping);
  trials_.splits = false;
  for (std::uint32_t g = groups.first; g < groups.end; ++g) {
    const std::uint32_t set = TrialSetOf(g);
    const std::uint32_t* ofSet = totals_[OddPartOf(set)][TwosOf(set)].data();
    if (PartCountOf(g) == 1) {
      weightOf[0][g] = static_cast<std::int32_t>(ofSet[0]);
      if (!splits) continue;
      for (std::uint32_t tables = 1; tables < kCoprimeSets; ++tables) weightOf[tables][g] = 0;
      continue;
    }
    trials_.splits = true;
    // What a member of each set of coprime tables tries, its part's trials; then the weights,
    // by Möbius inversion over the sets, so that those of the sets within a member's tables add
    // up to that.
    const std::uint8_t* partOf = kWheelGroups.partTables[g].data();
    std::int32_t weight[kCoprimeSets];
    for (std::uint32_t tables = 0; tables < kCoprimeSets; ++tables) {
      weight[tables] = static_cast<std::int32_t>(ofSet[partOf[tables]]);
    }
    for (std::uint32_t bit = 1; bit < kCoprimeSets; bit <<= 1) {
      for (std::uint32_t tables = 0; tables < kCoprimeSets; ++tables) {
        if ((tables & bit) != 0) weight[tables] -= weight[tables ^ bit];
      }
    }
    for (std::uint32_t tables = 0; tables < kCoprimeSets; ++tables) {
      weightOf[tables][g] = weight[tables];
    }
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
    if (trials_.everyC) return;
    if (trials_.splits) {
      below_ = CoprimeMembersUpTo(first_ - 1);
    } else {
      below_[0] = MembersUpTo(first_ - 1);
    }
  }

  std::uint32_t Root() const { return root_; }

  // Those up to x.
  std::uint64_t UpTo(std::uint32_t x) const {
    // Below the wheel's first root every number tries the same c: no classes to count.
    if (trials_.everyC) return std::uint64_t{x - first_ + 1} * trials_.weight[0][0];
    if (trials_.splits) return TrialsBetween(CoprimeMembersUpTo(x), below_, trials_);
    return TrialsBetween(MembersUpTo(x), below_[0], trials_.groupOf, trials_.weight[0]);
  }

 private:
  std::uint32_t root_;
  std::uint32_t first_;
  RootTrials trials_;
  CoprimeCounts below_{};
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
  constexpr std::uint32_t kRootsPerBlock = 128;
  const std::uint32_t blocks = (maxRoot + kRootsPerBlock - 1) / kRootsPerBlock;
  std::atomic<std::uint32_t> next{0};
  // Threads pay where there are many blocks, not for the roots of a small count.
  workers.Run(blocks < 32 ? 1 : blocks, [&] {
    for (std::uint32_t b = next++; b < blocks; b = next++) {
      CountRoots(std::max(b * kRootsPerBlock, 1u), std::min((b + 1) * kRootsPerBlock, maxRoot));
    }
  });
  std::partial_sum(beforeRoot_.begin(), beforeRoot_.end(), beforeRoot_.begin());
  top_ = std::make_shared<const WithinRoot>(*plan_, maxRoot);
}

void TrialCount::CountRoots(std::uint32_t first, std::uint32_t end) {
  GroupTrials walks(*plan_);
  // The members up to the root's square: of every class, or where the root's groups split also
  // the coprimes to each set of tables.
  CoprimeCounts below{};
  bool belowKnown = false;
  bool coprimesKnown = false;
  for (std::uint32_t m = first; m < end; ++m) {
    const std::uint32_t next = (m + 1) * (m + 1);
    const RootTrials& trials = walks.At(m);
    // Below the wheel's first root every number tries the same c: no classes to count.
    if (trials.everyC) {
      beforeRoot_[m + 1] =
          std::uint64_t{next - m * m} * static_cast<std::uint32_t>(trials.weight[0][0]);
      continue;
    }
    if (!trials.splits) {
      if (!belowKnown) below[0] = MembersUpTo(m * m - 1);
      belowKnown = true;
      coprimesKnown = false;
      const ClassCounts upTo = MembersUpTo(next - 1);
      beforeRoot_[m + 1] = TrialsBetween(upTo, below[0], trials.groupOf, trials.weight[0]);
      below[0] = upTo;
      continue;
    }
    if (!coprimesKnown) below = CoprimeMembersUpTo(m * m - 1);
    belowKnown = coprimesKnown = true;
    const CoprimeCounts upTo = CoprimeMembersUpTo(next - 1);
    beforeRoot_[m + 1] = TrialsBetween(upTo, below, trials);
    below = upTo;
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
