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
  used.odd[OddPartOf(kTriesEveryC)] = true;
  for (Grouping grouping : kGroupings) {
    const std::uint32_t first = FirstRootOf(grouping);
    if (maxRoot_ < first) continue;
    bands_.push_back(Band{grouping, first, std::min(maxRoot_, NextGroupingFrom(first) - 1)});
    const GroupRange groups = GroupsOf(grouping);
    for (std::uint32_t group = groups.first; group < groups.end; ++group) {
      const std::uint32_t set = TrialSetOf(group);
      const std::uint32_t odd = OddPartOf(set);
      const bool rotates = TwosOf(set) == kMaxShift;
      for (const Part& part : PartsOf(group)) {
        (part.coprimes ? used.coprimeOdd : used.odd)[odd] = true;
        bool& rotated = (part.coprimes ? used.coprimeRotated : used.rotated)[odd];
        rotated = rotated || rotates;
      }
    }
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
  if (!used.odd[odd] && !used.rotated[odd]) return;
  // With 2^3 the set tries every even c its odd part allows; fewer 2s try fewer of them.
  const std::uint32_t set = ClassOf(odd, kMaxShift);
  for (std::uint32_t c = 1; c <= maxRoot_; ++c) {
    if (!IsTriedOfClass(set, classOfC[c])) continue;
    const std::uint32_t square = c * c;
    const TrialKind kind = KindOf(kMaxShift, c);
    if (kind == TrialKind::kOdd && used.odd[odd]) odd_[odd].Add(divisors[c], square);
    if (kind == TrialKind::kRotated && used.rotated[odd]) rotated_[odd].Add(divisors[c], square);
    if (!IsCoprimeToSieved(c)) continue;
    if (kind == TrialKind::kOdd && used.coprimeOdd[odd]) coprimeOdd_[odd].Add(divisors[c], square);
    if (kind == TrialKind::kRotated && used.coprimeRotated[odd]) {
      coprimeRotated_[odd].Add(divisors[c], square);
    }
  }
}

TrialColumns CountPlan::ColumnsOf(const Part& part) const {
  const std::uint32_t set = TrialSetOf(part.group);
  const std::uint32_t odd = OddPartOf(set);
  const std::uint32_t shifts = TwosOf(set);
  const auto& rotated = part.coprimes ? coprimeRotated_ : rotated_;
  return TrialColumns{&(part.coprimes ? coprimeOdd_ : odd_)[odd],
                      shifts == kMaxShift ? &rotated[odd] : nullptr, shifts};
}

TrialColumns CountPlan::EveryC() const {
  return TrialColumns{&odd_[OddPartOf(kTriesEveryC)], &everyEven_, 0};
}

void PartWalks::From(std::uint32_t root) {
  const bool everyC = TriesEveryC(root);
  const Grouping grouping = GroupingOf(root);
  const bool afresh =
      !started_ || root < least_ || everyC != everyC_ || (!everyC && grouping != grouping_);
  started_ = true;
  everyC_ = everyC;
  least_ = root;
  if (!afresh) return;
  if (everyC) {
    every_ = TrialWalk(plan_.EveryC(), root);
    return;
  }
  grouping_ = grouping;
  const GroupRange groups = GroupsOf(grouping);
  firstGroup_ = groups.first;
  walks_.assign(2 * (groups.end - groups.first), TrialWalk());
  for (std::uint32_t g = groups.first; g < groups.end; ++g) {
    for (const Part& part : PartsOf(g)) Of(part) = TrialWalk(plan_.ColumnsOf(part), root);
  }
}

}  // namespace calc
