// A count's plan, built once from N before its workers start: the groupings its roots reach,
// each over its band of roots; each group's parts, all its members or, where it splits, one
// for each set of coprime tables (Coprimes.h); and each part's trial set as sets of rows of c
// (TrialRows.h). The kernels take their trials from it, the work model its count of them.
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

  // The sets of rows an odd part's trial sets try, as columns with every shift: in a grouping
  // that splits, kCoprimeSets sets, set V of the c whose sieved primes lie in just the tables
  // V; otherwise one, kWholeRows, of all of them.
  static constexpr std::uint32_t kWholeRows = kCoprimeSets;
  static std::uint32_t RowSetsOf(Grouping grouping) {
    return GroupingSplits(grouping) ? kCoprimeSets : 1;
  }
  TrialColumns ColumnsOf(std::uint32_t odd, std::uint32_t rows) const;
  TrialColumns EveryC() const;

 private:
  // [odd part]: whether a part of a band tries its rows.
  struct RowsUsed {
    std::array<bool, kOddParts> whole;
    std::array<bool, kOddParts> wholeRotated;
    std::array<bool, kOddParts> byTables;
    std::array<bool, kOddParts> byTablesRotated;
  };
  void Build(Workers& workers);
  void AddRows(std::uint32_t odd, const RowsUsed& used, const std::vector<TrialDivisor>& divisors,
               const std::vector<std::uint8_t>& classOfC);

  std::uint32_t lastX_;
  std::uint32_t maxRoot_;
  std::uint32_t wholeTop_ = 0;  // the largest c of the whole rows: the top root of their bands
  std::vector<Band> bands_;
  std::array<const GroupMembers*, kGroupingCount> members_{};
  // A trial set's c, by its odd part (Wheel.h): the classes with the same odd part try the same
  // odd d, and as many of their multiples 2^j·d as their power of 2 allows.
  // [odd part]: d = 1, 3, 5, … that the odd part allows, and 2^j·d, j > kMaxShift, for the
  // sets with 2^3: all of them, and where a band splits, [rows][odd part] by the tables
  // dividing c, made only then.
  struct Columns {
    std::array<TrialColumn, kOddParts> odd;
    std::array<TrialColumn, kOddParts> rotated;
  };
  Columns whole_;
  std::vector<Columns> byTables_;
  TrialColumn everyEven_;  // for runs of consecutive numbers, rotated
};

// The c of every part of the grouping of a root, or of every c below the wheel, counted from
// one root to the next, ascending: what a range's runs and the work model's roots read in turn.
// The parts of one odd part share its sets of rows, each counted once a run.
class PartWalks {
 public:
  explicit PartWalks(const CountPlan& plan) : plan_(plan) {}

  // Readies the walks for roots from `root` on, ascending; afresh where the grouping changes
  // or the root lies below one asked already.
  void From(std::uint32_t root);

  // The trials a part's members of a run of roots firstRoot … firstRoot + roots − 1 make, and
  // those of a run of consecutive numbers of one root.
  TrialList TrialsOf(const Part& part, std::uint32_t firstRoot, std::uint32_t roots);
  TrialList EveryTrialUpTo(std::uint32_t root);

  // What a member of the part with that root tries, and below the wheel every number.
  std::uint32_t TotalOf(const Part& part, std::uint32_t root);

  // [tables]: what a member tries at the root in a part of a trial set of this odd part and
  // power of 2, if the part's coprime tables are these; counted once a root. In a grouping that
  // does not split, only [0].
  using TotalsBySet = std::array<std::uint32_t, kCoprimeSets>;
  const TotalsBySet& TotalsOf(std::uint32_t odd, std::uint32_t twos, std::uint32_t root);
  std::uint32_t EveryCTotal(std::uint32_t root) { return every_.TotalAt(root); }

 private:
  // One set of rows of an odd part, walked, and its counts for the last run asked.
  struct Rows {
    TrialWalk walk;
    bool started = false;
    std::uint32_t firstRoot = 0;
    std::uint32_t roots = 0;
    std::array<TrialsByKind, kMaxRunRoots> upTo;
  };
  // The counts of the rows for the run, or for its first root alone.
  const TrialsByKind* CountsOf(std::uint32_t odd, std::uint32_t rows, std::uint32_t firstRoot,
                               std::uint32_t roots);

  const CountPlan& plan_;
  bool started_ = false;
  bool everyC_ = false;
  Grouping grouping_{};
  std::uint32_t rowSets_ = 1;                      // of each odd part in the grouping
  std::uint32_t least_ = 0;                        // the least root the walks may be asked
  std::vector<Rows> rows_;                         // [odd part · rowSets_ + set]
  std::array<std::uint32_t, kOddParts> twosOf_{};  // the most 2s of its trial sets here
  TrialWalk every_;
  // [odd part · (kMaxShift + 1) + twos]: TotalsOf; [odd part]: the root + 1 they were counted
  // for.
  std::vector<TotalsBySet> totals_;
  std::vector<std::uint32_t> totalsFor_;
};

// The sets of rows a part tries in its grouping, with what its trial set allows of them.
struct PartRows {
  std::uint32_t odd;   // the odd part of its trial set
  std::uint32_t twos;  // its power of 2: the shifted trials up to it, and rotated ones at 2^3
  std::uint32_t sets;
  std::array<std::uint32_t, kMaxRowSets> rows;  // the sets, as CountPlan::ColumnsOf numbers them
};
PartRows RowsOfPart(const Part& part, Grouping grouping);

}  // namespace calc
