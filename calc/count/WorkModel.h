// The work model: how many trials the count makes for the numbers up to each x, read from the
// count's plan (CountPlan.h), the very counts its kernels are handed; and the plain loop's.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "calc/count/CountPlan.h"
#include "calc/count/PartWalks.h"
#include "calc/count/Wheel.h"
#include "calc/count/Workers.h"

namespace calc {

// Σ (⌊√y⌋ − 1) over y in 1…x: the trial divisions the plain loop makes up to x.
std::uint64_t PlainTrialsUpTo(std::uint32_t x);

// What the groups of one root's grouping try there, from the plan's parts: the members of a
// group try its trial set, and where it splits each part skips the c of its coprime tables.
struct RootTrials {
  bool everyC;                   // below the wheel: every number the same, weight[0][0]
  bool splits;                   // some group of the root's grouping splits
  const std::uint16_t* groupOf;  // [class]: its group at the root
  // [tables][group]: what each member coprime to every table of the set adds to the group's
  // trials, by inclusion and exclusion over its parts: [0] what all its members try. A member's
  // trials are the sum over the sets of its coprime tables.
  std::array<std::array<std::int32_t, kWheelGroupCount>, kCoprimeSets> weight;
};

// What each group tries at one root after another, ascending, from the plan's parts. From one
// root to the next only the c that root adds are counted in: the root itself as an odd or
// rotated c, or its odd part as a shifted one.
class GroupTrials {
 public:
  explicit GroupTrials(const CountPlan& plan) : walks_(plan) {}

  const RootTrials& At(std::uint32_t root);

 private:
  // What a member tries by the odd part and power of 2 of its trial set, and its coprime
  // tables (PartWalks::TotalsOf).
  using Totals = std::array<std::array<PartWalks::TotalsBySet, kMaxShift + 1>, kOddParts>;

  void Start(std::uint32_t root, Grouping grouping);
  void Step(std::uint32_t root);
  // Counts c in for the trial sets of every odd part that tries it, those of 2^fromTwos or more.
  void Add(std::uint32_t c, std::uint32_t fromTwos);

  PartWalks walks_;
  bool started_ = false;
  std::uint32_t root_ = 0;
  Grouping grouping_{};
  Totals totals_;  // set by Start, the first root of a grouping and block
  RootTrials trials_{};
};

// The trials the count makes for the numbers up to the plan's last: each y tries the c in
// 2…⌊√y⌋ of its part.
class TrialCount {
 public:
  // Counted on the count's workers, or on up to so many threads from a plan of its own.
  TrialCount(std::shared_ptr<const CountPlan> plan, Workers& workers);
  explicit TrialCount(std::uint32_t last, unsigned workers = 1);

  std::uint32_t Last() const { return plan_->LastX(); }
  const CountPlan& Plan() const { return *plan_; }

  // The trials of all numbers in 1…x, for x ≤ Last().
  std::uint64_t UpTo(std::uint32_t x) const;

  // The first y ≥ 2 whose trials start at or after the given trial, at most Last() + 1.
  std::uint32_t FirstFrom(std::uint64_t trial) const;

 private:
  class WithinRoot;

  void Count(Workers& workers);
  // Sets beforeRoot_[m + 1] to the trials of the numbers with root m, for m in first…end − 1.
  void CountRoots(std::uint32_t first, std::uint32_t end);

  std::shared_ptr<const CountPlan> plan_;
  std::vector<std::uint64_t> beforeRoot_;  // [m]: the trials of 1…m² − 1
  std::shared_ptr<const WithinRoot> top_;  // the largest root's, which the count asks most
};

}  // namespace calc
