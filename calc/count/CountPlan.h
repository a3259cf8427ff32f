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

}  // namespace calc
