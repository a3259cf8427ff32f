// A count's plan, built once from N before its workers start: the groupings its roots reach,
// each over its band of roots; each group's parts, all its members or, where it splits, its
// coprimes to the sieved primes (Coprimes.h) and the rest; and each part's trial set as rows
// of c (TrialRows.h). The kernels take their trials from it, the work model its count of them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "calc/count/GroupMembers.h"
#include "calc/count/GroupParts.h"
#include "calc/count/RunShape.h"
#include "calc/count/TrialRows.h"
#include "calc/count/Wheel.h"
#include "calc/count/Workers.h"

namespace calc {

class CountPlan {
 public:
  // For the numbers up to lastX, built on the count's workers, or on up to so many threads.
  CountPlan(std::uint32_t lastX, Workers& workers);
  explicit CountPlan(std::uint32_t lastX, unsigned workers = 1);

  std::uint32_t LastX() const { return lastX_; }
  std::uint32_t MaxRoot() const { return maxRoot_; }

  // A grouping the count's roots reach, over its roots first…last; below the first band,
  // runs of consecutive numbers try every c.
  struct Band {
    Grouping grouping;
    std::uint32_t firstRoot;
    std::uint32_t lastRoot;
  };
  const std::vector<Band>& Bands() const { return bands_; }

  // A grouping's table of members, for a grouping of Bands().
  const GroupMembers& MembersOf(Grouping grouping) const {
    return *members_[static_cast<std::size_t>(grouping)];
  }

  // The rows of the c a part tries, and of every c, for runs of consecutive numbers.
  TrialColumns ColumnsOf(const Part& part) const;
  TrialColumns EveryC() const;

 private:
  // [odd part]: whether a part of a band tries its rows.
  struct RowsUsed {
    std::array<bool, kOddParts> odd;
    std::array<bool, kOddParts> rotated;
    std::array<bool, kOddParts> coprimeOdd;
    std::array<bool, kOddParts> coprimeRotated;
  };
  void Build(Workers& workers);
  void AddRows(std::uint32_t odd, const RowsUsed& used, const std::vector<TrialDivisor>& divisors,
               const std::vector<std::uint8_t>& classOfC);

  std::uint32_t lastX_;
  std::uint32_t maxRoot_;
  std::vector<Band> bands_;
  std::array<const GroupMembers*, kGroupingCount> members_{};
  // A trial set's c, by its odd part (Wheel.h): the classes with the same odd part try the same
  // odd d, and as many of their multiples 2^j·d as their power of 2 allows.
  std::array<TrialColumn, kOddParts> odd_;      // d = 1, 3, 5, … that the odd part allows
  std::array<TrialColumn, kOddParts> rotated_;  // 2^j·d, j > kMaxShift, for the sets with 2^3
  // The same for the coprimes of the groups that split: the c no sieved prime divides.
  std::array<TrialColumn, kOddParts> coprimeOdd_;
  std::array<TrialColumn, kOddParts> coprimeRotated_;
  TrialColumn everyEven_;  // for runs of consecutive numbers, rotated
};

// The c of every part of the grouping of a root, or of every c below the wheel, counted from
// one root to the next, ascending: what a range's runs and the work model's roots read in turn.
class PartWalks {
 public:
  explicit PartWalks(const CountPlan& plan) : plan_(plan) {}

  // Readies the walks for roots from `root` on, ascending; afresh where the grouping changes
  // or the root lies below one asked already.
  void From(std::uint32_t root);

  TrialWalk& Of(const Part& part) {
    return walks_[2 * (part.group - firstGroup_) + (part.coprimes ? 0 : 1)];
  }
  TrialWalk& EveryC() { return every_; }

  // The trials a part's members of a run of roots firstRoot … firstRoot + roots − 1 make, and
  // those of a run of consecutive numbers of one root.
  TrialList TrialsOf(const Part& part, std::uint32_t firstRoot, std::uint32_t roots) {
    return ListOf(plan_.ColumnsOf(part), Of(part), firstRoot, roots);
  }
  TrialList EveryTrialUpTo(std::uint32_t root) { return ListOf(plan_.EveryC(), every_, root, 1); }

 private:
  const CountPlan& plan_;
  bool started_ = false;
  bool everyC_ = false;
  Grouping grouping_{};
  std::uint32_t firstGroup_ = 0;
  std::uint32_t least_ = 0;       // the least root the walks may be asked
  std::vector<TrialWalk> walks_;  // [2·(group − firstGroup_) + 0 for coprimes, else 1]
  TrialWalk every_;
};

}  // namespace calc
