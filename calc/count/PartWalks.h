// What each part of a root's grouping tries, walked root by root from the count's plan: the
// lists the kernels are handed and the counts the work model multiplies by.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "calc/count/CountPlan.h"
#include "calc/count/GroupParts.h"
#include "calc/count/RunShape.h"
#include "calc/count/TrialKernel.h"
#include "calc/count/TrialRows.h"

namespace calc {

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
