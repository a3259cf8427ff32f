#include "calc/count/CountRange.h"

#include <algorithm>
#include <array>
#include <bit>

#include "calc/Extended.h"
#include "calc/count/GroupMembers.h"

namespace calc {
namespace {

// A stop waits for about this many trials at most: a piece of a group's members is that long.
constexpr std::uint64_t kTrialsPerPace = std::uint64_t{1} << 22;
// Pieces are whole tiles of the widest registers.
constexpr std::uint32_t kPieceStep = 128;

}  // namespace

std::uint32_t DivisorSumRange::TrialColumn::UpTo(std::uint32_t m) const {
  return static_cast<std::uint32_t>(std::upper_bound(from.begin(), from.end(), m * m) -
                                    from.begin());
}

// Tells the range's pace of the trials made, at the points where it may give the range up.
class DivisorSumRange::Pacer {
 public:
  explicit Pacer(const RangePace& pace) : pace_(pace) {}

  bool GoOn() {
    const bool going = !pace_ || pace_(made_);
    made_ = 0;
    return going;
  }
  void Made(std::uint64_t trials) { made_ += trials; }

 private:
  const RangePace& pace_;
  std::uint64_t made_ = 0;  // since pace was last told
};

// A run's numbers sorted by group, each group's members ascending and readable a register past
// the last, their sums at the same places.
struct DivisorSumRange::Buffers {
  explicit Buffers(std::uint32_t longest) : members(longest + kMaxLanes), sums(longest) {}

  std::vector<std::uint32_t> members;
  std::vector<std::uint32_t> sums;
  std::array<std::uint32_t, kWheelGroupCount + 1> start{};  // [g]: group g's first place
  // Where each group's members go on, in the grouping, from placesAt.
  const GroupMembers* grouping = nullptr;
  std::array<GroupMembers::Place, kWheelGroupCount> places{};
  std::uint32_t placesAt = 0;
};

DivisorSumRange::DivisorSumRange(TrialKernel kernel, std::uint32_t lastX) : kernel_(kernel) {
  // Rows only for the odd sets some group tries, and for that of consecutive numbers.
  const std::uint32_t maxRoot = TruncatedRoot(lastX);
  std::array<bool, kOddSets> oddUsed{};
  std::array<bool, kOddSets> rotatedUsed{};
  oddUsed[kTriesEveryC / kClassRadix[1]] = true;
  for (std::uint32_t group = 0; group < kWheelGroupCount && !TriesEveryC(maxRoot); ++group) {
    const std::uint32_t set = TrialSetOf(group);
    oddUsed[set / kClassRadix[1]] = true;
    if (ExponentOf(set, 0) == kMaxShift) rotatedUsed[set / kClassRadix[1]] = true;
  }
  const std::vector<TrialDivisor> divisors = MakeTrialDivisors(maxRoot);
  classOfC_.resize(maxRoot + 1);
  for (std::uint32_t c = 1; c <= maxRoot; ++c) {
    const std::uint32_t square = c * c;
    if (c % 2 == 0 && TriesEveryC(c)) everyEven_.Add(divisors[c], square);
    const std::uint32_t ofC = WheelClassOf(c);
    classOfC_[c] = static_cast<std::uint8_t>(ofC);
    for (std::uint32_t odd = 0; odd < kOddSets; ++odd) {
      if (!oddUsed[odd] && !rotatedUsed[odd]) continue;
      // With 2^3 the set tries every even c its odd part allows; fewer 2s try fewer of them.
      const std::uint32_t set = odd * kClassRadix[1] + kMaxShift;
      if (!IsTriedOfClass(set, ofC)) continue;
      const TrialKind kind = KindOf(set, c, false);
      if (kind == TrialKind::kOdd && oddUsed[odd]) odd_[odd].Add(divisors[c], square);
      if (kind == TrialKind::kRotated && rotatedUsed[odd]) rotated_[odd].Add(divisors[c], square);
    }
  }
}

TrialList DivisorSumRange::TrialsOf(std::uint32_t group, std::uint32_t firstRoot,
                                    std::uint32_t roots) const {
  const std::uint32_t set = TrialSetOf(group);
  const TrialColumn& odd = odd_[set / kClassRadix[1]];
  const TrialColumn& rotated = rotated_[set / kClassRadix[1]];
  TrialList list{odd.Row(1), odd.Row(0), rotated.Row(0), firstRoot, roots, {}};
  // The first root's counts from the rows, the next roots' by one c at a time.
  TrialsByKind& first = list.upTo[0];
  first.odd = odd.UpTo(firstRoot) - 1;  // less d = 1
  const std::uint32_t shifts = ExponentOf(set, 0);
  for (std::uint32_t j = 1; j <= shifts; ++j) first.shifted[j - 1] = odd.UpTo(firstRoot >> j);
  if (shifts == kMaxShift) first.rotated = rotated.UpTo(firstRoot);
  for (std::uint32_t k = 1; k < roots; ++k) {
    const std::uint32_t c = firstRoot + k;
    TrialsByKind& upTo = list.upTo[k];
    upTo = list.upTo[k - 1];
    if (!IsTriedOfClass(set, classOfC_[c])) continue;
    switch (KindOf(set, c, false)) {
      case TrialKind::kOdd:
        ++upTo.odd;
        break;
      case TrialKind::kShifted:
        ++upTo.shifted[std::countr_zero(c) - 1];
        break;
      case TrialKind::kRotated:
        ++upTo.rotated;
        break;
    }
  }
  return list;
}

TrialList DivisorSumRange::EveryTrialUpTo(std::uint32_t root) const {
  TrialList list{
      odd_[kTriesEveryC / kClassRadix[1]].Row(1), TrialRow{}, everyEven_.Row(0), root, 1, {}};
  list.upTo[0] = TrialsUpTo(kTriesEveryC, root);
  return list;
}

void DivisorSumRange::SumConsecutive(const Run& run, Buffers& buffers, Pacer& pacer) const {
  const std::uint32_t count = run.last - run.first + 1;
  for (std::uint32_t i = 0; i < count + kMaxLanes; ++i) buffers.members[i] = run.first + i;
  const TrialList trials = EveryTrialUpTo(run.root);
  kernel_(trials, ClassRun{buffers.members.data(), count}, buffers.sums.data());
  pacer.Made(std::uint64_t{count} * trials.upTo[0].Total());
}

bool DivisorSumRange::SumByWheelGroup(const Run& run, Buffers& buffers, Pacer& pacer) const {
  // Each group's members in turn, ascending, from where the run before left off.
  const GroupMembers& groups = GroupMembers::ForRoot(run.root);
  if (buffers.grouping != &groups || buffers.placesAt != run.first) {
    for (std::uint32_t g = 0; g < kWheelGroupCount; ++g) {
      buffers.places[g] = groups.Find(g, run.first);
    }
    buffers.grouping = &groups;
  }
  buffers.placesAt = run.last + 1;
  std::array<std::uint32_t, kWheelGroupCount + 1>& start = buffers.start;
  start[0] = 0;
  for (std::uint32_t g = 0; g < kWheelGroupCount; ++g) {
    start[g + 1] = start[g] + groups.WriteUpTo(g, run.last, buffers.places[g],
                                               buffers.members.data() + start[g]);
  }

  for (std::uint32_t g = 0; g < kWheelGroupCount; ++g) {
    if (start[g] == start[g + 1]) continue;
    const TrialList trials = TrialsOf(g, run.root, run.roots);
    const std::uint64_t perMember = trials.upTo[0].Total();
    const auto piece = static_cast<std::uint32_t>(std::max<std::uint64_t>(
        kPieceStep,
        kTrialsPerPace / std::max<std::uint64_t>(perMember, 1) / kPieceStep * kPieceStep));
    for (std::uint32_t at = start[g]; at < start[g + 1]; at += piece) {
      const std::uint32_t length = std::min(piece, start[g + 1] - at);
      // A run of the largest numbers takes a core some 30 ms, a sanitized build far longer.
      if (!pacer.GoOn()) return false;
      kernel_(trials, ClassRun{buffers.members.data() + at, length}, buffers.sums.data() + at);
      pacer.Made(std::uint64_t{length} * perMember);
    }
  }
  return true;
}

template <typename Consume>
bool DivisorSumRange::ForEachRun(std::uint32_t first, std::uint32_t last, const RangePace& pace,
                                 Consume consume) const {
  if (first > last) return true;
  Buffers buffers(std::min(kRunLength, last - first + 1));
  Pacer pacer(pace);
  std::uint64_t x = first;
  while (x <= last) {
    if (!pacer.GoOn()) return false;
    const std::uint64_t root = TruncatedRoot(static_cast<std::uint32_t>(x));
    // Runs of about equal length, so that the last is not a short remainder.
    const std::uint64_t left = last - x + 1;
    const std::uint64_t length = (left + (left - 1) / kRunLength) / ((left - 1) / kRunLength + 1);
    const bool consecutive = TriesEveryC(static_cast<std::uint32_t>(root));
    const std::uint64_t roots = consecutive ? 1 : kMaxRunRoots;
    const std::uint64_t runEnd =
        std::min<std::uint64_t>({last, (root + roots) * (root + roots) - 1, x + length - 1});
    const Run run{
        static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(runEnd),
        static_cast<std::uint32_t>(root),
        TruncatedRoot(static_cast<std::uint32_t>(runEnd)) - static_cast<std::uint32_t>(root) + 1};
    if (consecutive) {
      SumConsecutive(run, buffers, pacer);
    } else if (!SumByWheelGroup(run, buffers, pacer)) {
      return false;
    }
    // The trials met the root of a square twice, as c and as x / c.
    for (std::uint64_t r = root + (root * root < x); r * r <= runEnd; ++r) {
      const auto square = static_cast<std::uint32_t>(r * r);
      std::uint32_t at = square - run.first;
      if (!consecutive) {
        const std::uint32_t g = GroupOf(WheelClassOf(square), run.root);
        const auto members = buffers.members.begin();
        at = static_cast<std::uint32_t>(
            std::lower_bound(members + buffers.start[g], members + buffers.start[g + 1], square) -
            members);
      }
      buffers.sums[at] -= static_cast<std::uint32_t>(r);
    }
    consume(run.last - run.first + 1, buffers.members.data(), buffers.sums.data());
    x = runEnd + 1;
  }
  return true;
}

std::optional<std::uint32_t> DivisorSumRange::CountOnes(std::uint32_t first, std::uint32_t last,
                                                        const RangePace& pace) const {
  std::uint32_t ones = 0;
  const bool counted = ForEachRun(
      first, last, pace, [&](std::uint32_t count, const std::uint32_t*, const std::uint32_t* sums) {
        ones += static_cast<std::uint32_t>(std::count(sums, sums + count, 1u));
      });
  if (!counted) return std::nullopt;
  return ones;
}

std::vector<std::int32_t> DivisorSumRange::Sums(std::uint32_t first, std::uint32_t last) const {
  std::vector<std::int32_t> result(first <= last ? last - first + 1 : 0);
  ForEachRun(first, last, {},
             [&](std::uint32_t count, const std::uint32_t* members, const std::uint32_t* sums) {
               for (std::uint32_t i = 0; i < count; ++i) {
                 result[members[i] - first] = static_cast<std::int32_t>(sums[i]);
               }
             });
  return result;
}

}  // namespace calc
