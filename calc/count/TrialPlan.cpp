#include "calc/count/TrialPlan.h"

#include <array>

namespace calc {
namespace {

// [s]: the c in 1…m that trial set s tries, or only the odd ones: the c of the classes it covers.
ClassCounts AllowedUpTo(std::uint32_t m, bool oddOnly) {
  ClassCounts counts = MembersUpTo(m);
  if (oddOnly) {
    for (std::uint32_t k = 0; k < kWheelClasses; ++k) {
      if (TwosOf(k) != 0) counts[k] = 0;
    }
  }
  return CoveredSums(counts);
}

}  // namespace

TrialsByKind TrialsUpTo(std::uint32_t wheelClass, std::uint32_t root) {
  TrialsByKind trials{};
  if (root < 2) return trials;
  if (TriesEveryC(root)) {
    trials.odd = (root - 1) / 2;
    trials.rotated = root / 2;
    return trials;
  }
  const std::uint32_t set = TrialSetOf(GroupOf(wheelClass, root));
  trials.odd = AllowedUpTo(root, true)[set] - kUntriedC;
  for (std::uint32_t j = 1; j <= TwosOf(set); ++j) {
    trials.shifted[j - 1] = AllowedUpTo(root >> j, true)[set];  // c = 2^j·d for the odd d allowed
  }
  // What is left is the even c with more factors 2 than the group's numbers are sure to have.
  trials.rotated = static_cast<std::uint32_t>(TrialsMadeUpTo(wheelClass, root) - trials.Total());
  return trials;
}

std::uint32_t TrialsMadeUpTo(std::uint32_t wheelClass, std::uint32_t root) {
  return TrialsMadeUpTo(root)[wheelClass];
}

// [grouping][k]: the trial set of class k's group, looked up once for every root; with
// kSplitOnly, only for the groups that split, the others' marked kNoSet.
constexpr std::uint8_t kNoSet = 0xFF;
static_assert(kWheelClasses <= kNoSet);
template <bool kSplitOnly>
constexpr auto kTrialSetOfClass = [] {
  std::array<std::array<std::uint8_t, kWheelClasses>, std::size(kGroupings)> sets{};
  for (Grouping grouping : kGroupings) {
    for (std::uint32_t k = 0; k < kWheelClasses; ++k) {
      const std::uint32_t group = GroupIn(grouping, k);
      sets[static_cast<std::size_t>(grouping)][k] =
          kSplitOnly && !SplitsCoprimes(group) ? kNoSet
                                               : static_cast<std::uint8_t>(TrialSetOf(group));
    }
  }
  return sets;
}();

// Adds 1 to counts[k] for each class k whose set (kTrialSetOfClass) tries c = root.
template <bool kSplitOnly>
void AddTriedOfRoot(ClassCounts& counts, std::uint32_t root) {
  // Bare pointers, as unoptimized builds run this for every root before a count starts.
  const std::uint8_t* setOf =
      kTrialSetOfClass<kSplitOnly>[static_cast<std::size_t>(GroupingOf(root))].data();
  const std::uint32_t ofC = WheelClassOf(root);
  std::uint32_t* count = counts.data();
  for (std::uint32_t k = 0; k < kWheelClasses; ++k) {
    if (!kSplitOnly || setOf[k] != kNoSet) count[k] += IsTriedOfClass(setOf[k], ofC);
  }
}

void AddTrialsOfRoot(ClassCounts& made, std::uint32_t root) {
  if (TriesEveryC(root)) {
    for (std::uint32_t& count : made) ++count;
    return;
  }
  AddTriedOfRoot<false>(made, root);
}

ClassCounts SkippedByCoprimesUpTo(std::uint32_t root) {
  ClassCounts skipped{};
  if (TriesEveryC(root) || !GroupingSplits(GroupingOf(root))) return skipped;
  const ClassCounts sharing = CoveredSums(SharingSievedUpTo(root));
  for (std::uint32_t k = 0; k < kWheelClasses; ++k) {
    const std::uint32_t group = GroupOf(k, root);
    if (SplitsCoprimes(group)) skipped[k] = sharing[TrialSetOf(group)];
  }
  return skipped;
}

void AddSkipsOfRoot(ClassCounts& skipped, std::uint32_t root) {
  if (TriesEveryC(root) || !GroupingSplits(GroupingOf(root)) || IsCoprimeToSieved(root)) return;
  AddTriedOfRoot<true>(skipped, root);
}

ClassCounts TrialsMadeUpTo(std::uint32_t root) {
  ClassCounts made;
  if (TriesEveryC(root)) {
    made.fill(root < 2 ? 0 : root - 1);
    return made;
  }
  const ClassCounts allowed = AllowedUpTo(root, false);
  for (std::uint32_t k = 0; k < kWheelClasses; ++k)
    made[k] = allowed[TrialSetOf(GroupOf(k, root))] - kUntriedC;
  return made;
}

}  // namespace calc
