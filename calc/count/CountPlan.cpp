#include "calc/count/CountPlan.h"

#include <algorithm>
#include <atomic>

#include "calc/Extended.h"
#include "calc/count/Coprimes.h"

namespace calc {

// A c's class is kept in a byte for each c up to the largest root.
static_assert(kWheelClasses <= 256, "a class is told by 8 bits");

CountPlan::CountPlan(std::uint32_t lastX, Workers& workers)
    : lastX_(lastX), maxRoot_(TruncatedRoot(std::max(lastX, 1u))) {
  Build(workers);
}

CountPlan::CountPlan(std::uint32_t lastX, unsigned workers)
    : lastX_(lastX), maxRoot_(TruncatedRoot(std::max(lastX, 1u))) {
  Workers own(workers);
  Build(own);
}

void CountPlan::Build(Workers& workers) {
  // Rows only for the odd sets some part of the bands tries, and for that of consecutive
  // numbers; and the bands' members, before any worker needs them.
  RowsUsed used{};
  used.whole[OddPartOf(kTriesEveryC)] = true;
  for (Grouping grouping : kGroupings) {
    const std::uint32_t first = FirstRootOf(grouping);
    if (maxRoot_ < first) continue;
    const std::uint32_t last = std::min(maxRoot_, NextGroupingFrom(first) - 1);
    bands_.push_back(Band{grouping, first, last});
    const bool byTables = GroupingSplits(grouping);
    if (!byTables) wholeTop_ = std::max(wholeTop_, last);
    const GroupRange groups = GroupsOf(grouping);
    for (std::uint32_t group = groups.first; group < groups.end; ++group) {
      const std::uint32_t set = TrialSetOf(group);
      const std::uint32_t odd = OddPartOf(set);
      (byTables ? used.byTables : used.whole)[odd] = true;
      bool& rotated = (byTables ? used.byTablesRotated : used.wholeRotated)[odd];
      rotated = rotated || TwosOf(set) == kMaxShift;
    }
  }
  wholeTop_ = std::max(wholeTop_, std::min(maxRoot_, kWheelFromRoot - 1));
  if (std::find(used.byTables.begin(), used.byTables.end(), true) != used.byTables.end()) {
    byTables_.resize(kCoprimeSets);
    MakeCoprimeTables();
  }
  const std::vector<TrialDivisor> divisors = MakeTrialDivisors(maxRoot_);
  std::vector<std::uint8_t> classOfC(maxRoot_ + 1);
  for (std::uint32_t c = 1; c <= maxRoot_; ++c) {
    if (c % 2 == 0 && TriesEveryC(c)) everyEven_.Add(divisors[c], c * c);
    classOfC[c] = static_cast<std::uint8_t>(WheelClassOf(c));
  }
  // The bands' tables and each odd part's rows, shared out among the workers; each task writes
  // only its own. Threads pay only where the rows are long.
  const auto tasks = static_cast<std::uint32_t>(bands_.size() + kOddParts);
  std::atomic<std::uint32_t> next{0};
  workers.Run(maxRoot_ < kLongerRunsFromRoot ? 1 : tasks, [&] {
    for (std::uint32_t task = next++; task < tasks; task = next++) {
      if (task < bands_.size()) {
        const Grouping grouping = bands_[task].grouping;
        members_[static_cast<std::size_t>(grouping)] = &GroupMembers::Of(grouping);
      } else {
        AddRows(task - static_cast<std::uint32_t>(bands_.size()), used, divisors, classOfC);
      }
    }
  });
}

void CountPlan::AddRows(std::uint32_t odd, const RowsUsed& used,
                        const std::vector<TrialDivisor>& divisors,
                        const std::vector<std::uint8_t>& classOfC) {
  if (!used.whole[odd] && !used.byTables[odd]) return;
  // With 2^3 the set tries every even c its odd part allows; fewer 2s try fewer of them.
  const std::uint32_t set = ClassOf(odd, kMaxShift);
  for (std::uint32_t c = 1; c <= maxRoot_; ++c) {
    if (!IsTriedOfClass(set, classOfC[c])) continue;
    const std::uint32_t square = c * c;
    const TrialKind kind = KindOf(kMaxShift, c);
    const auto add = [&](Columns& to, bool ofOdd, bool ofRotated) {
      if (kind == TrialKind::kOdd && ofOdd) to.odd[odd].Add(divisors[c], square);
      if (kind == TrialKind::kRotated && ofRotated) to.rotated[odd].Add(divisors[c], square);
    };
    if (c <= wholeTop_) add(whole_, used.whole[odd], used.wholeRotated[odd]);
    if (!byTables_.empty()) {
      add(byTables_[TablesDividing(c)], used.byTables[odd], used.byTablesRotated[odd]);
    }
  }
}

TrialColumns CountPlan::ColumnsOf(std::uint32_t odd, std::uint32_t rows) const {
  const Columns& of = rows == kWholeRows ? whole_ : byTables_[rows];
  return TrialColumns{&of.odd[odd], &of.rotated[odd], kMaxShift};
}

TrialColumns CountPlan::EveryC() const {
  return TrialColumns{&whole_.odd[OddPartOf(kTriesEveryC)], &everyEven_, 0};
}

}  // namespace calc
