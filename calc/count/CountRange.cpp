#include "calc/count/CountRange.h"

#include <algorithm>
#include <array>

#include "calc/Extended.h"

namespace calc {
namespace {

// Small enough for the stack, long enough that most lane groups fill their registers.
constexpr std::uint32_t kRunLength = 8192;

// The members of a group in first…last, from the first one at or after `first`.
ClassRun GroupRunIn(const WheelGroup& group, std::uint32_t first, std::uint32_t last) {
  const std::uint32_t period = first - first % kWheel;
  std::uint32_t start = 0;
  while (start < group.count && period + group.residue[start] < first) ++start;
  ClassRun run{};
  for (std::uint32_t l = 0; l < kMaxLanes; ++l) {
    const std::uint32_t i = start + l;
    run.x[l] = period + group.residue[i % group.count] + i / group.count * kWheel;
  }
  run.perPeriod = group.count;
  run.period = kWheel;
  run.count = MembersIn(group, first, last);
  return run;
}

ClassRun ConsecutiveRun(std::uint32_t first, std::uint32_t last) {
  ClassRun run{};
  for (std::uint32_t l = 0; l < kMaxLanes; ++l) run.x[l] = first + l;
  run.perPeriod = 1;
  run.period = 1;
  run.count = last - first + 1;
  return run;
}

// Puts a group's sums, in the order of its members, at their numbers' places in the run.
void ScatterGroupSums(const ClassRun& group, const std::uint32_t* groupSums, std::uint32_t first,
                      std::uint32_t* sums) {
  for (std::uint32_t p = 0; p < group.perPeriod; ++p) {
    std::uint32_t at = group.x[p] - first;
    for (std::uint32_t i = p; i < group.count; i += group.perPeriod, at += group.period) {
      sums[at] = groupSums[i];
    }
  }
}

}  // namespace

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

DivisorSumRange::DivisorSumRange(TrialKernel kernel, std::uint32_t lastX) : kernel_(kernel) {
  const std::uint32_t maxRoot = TruncatedRoot(lastX);
  const std::vector<TrialDivisor> divisors = MakeTrialDivisors(maxRoot);
  for (std::uint32_t c = 2; c <= maxRoot; ++c) {
    const std::uint32_t square = c * c;
    if (c % 2 == 0 && TriesEveryC(c)) everyEven_.Add(divisors[c], square);
    for (std::uint32_t odd = 0; odd < kOddClasses; ++odd) {
      // Bit 0 of a class is the prime 2: the even c need it, the odd ones do not mind it.
      if (!IsTried(odd << 1 | 1, c)) continue;
      ClassTrials& trials = trials_[odd];
      switch (KindOf(c, false)) {
        case TrialKind::kOdd:
          trials.odd.Add(divisors[c], square);
          break;
        case TrialKind::kHalved:
          trials.halved.Add(HalvedTrialDivisor(divisors[c / 2], c), square / 2);
          break;
        case TrialKind::kRotated:
          trials.rotated.Add(divisors[c], square);
          break;
      }
    }
  }
}

TrialList DivisorSumRange::TrialsOf(std::uint32_t wheelClass, std::uint32_t firstRoot,
                                    std::uint32_t roots) const {
  const ClassTrials& trials = trials_[wheelClass >> 1];
  TrialList list{trials.odd.Row(), trials.halved.Row(), trials.rotated.Row(), firstRoot, roots, {}};
  for (std::uint32_t k = 0; k < roots; ++k) list.upTo[k] = TrialsUpTo(wheelClass, firstRoot + k);
  return list;
}

TrialList DivisorSumRange::EveryTrialUpTo(std::uint32_t root) const {
  TrialList list{trials_[kTriesEveryC >> 1].odd.Row(), TrialRow{}, everyEven_.Row(), root, 1, {}};
  list.upTo[0] = TrialsUpTo(kTriesEveryC, root);
  return list;
}

bool DivisorSumRange::SumConsecutive(const Run& run, std::uint32_t* sums, Pacer& pacer) const {
  const TrialList trials = EveryTrialUpTo(run.root);
  kernel_(trials, ConsecutiveRun(run.first, run.last), sums);
  pacer.Made(std::uint64_t{run.last - run.first + 1} * trials.upTo[0].Total());
  return true;
}

bool DivisorSumRange::SumByWheelGroup(const Run& run, std::uint32_t* sums, Pacer& pacer) const {
  // Once a class, not once for each of its groups.
  std::array<TrialList, kWheelClasses> trials;
  for (std::uint32_t wheelClass = 0; wheelClass < kWheelClasses; ++wheelClass) {
    trials[wheelClass] = TrialsOf(wheelClass, run.root, run.roots);
  }
  std::uint32_t groupSums[kRunLength];
  for (const WheelGroup& group : kWheelGroups) {
    const ClassRun members = GroupRunIn(group, run.first, run.last);
    if (members.count == 0) continue;
    // A run of the largest numbers takes a core some 15 ms, a sanitized build far longer.
    if (!pacer.GoOn()) return false;
    const TrialList& classTrials = trials[group.wheelClass];
    kernel_(classTrials, members, groupSums);
    pacer.Made(std::uint64_t{members.count} * classTrials.upTo[0].Total());
    ScatterGroupSums(members, groupSums, run.first, sums);
  }
  return true;
}

template <typename Consume>
bool DivisorSumRange::ForEachRun(std::uint32_t first, std::uint32_t last, const RangePace& pace,
                                 Consume consume) const {
  std::uint32_t sums[kRunLength];
  Pacer pacer(pace);
  std::uint64_t x = first;
  while (x <= last) {
    if (!pacer.GoOn()) return false;
    const std::uint64_t root = TruncatedRoot(static_cast<std::uint32_t>(x));
    // Runs of about equal length, so that the last is not a short remainder.
    const std::uint64_t left = last - x + 1;
    const std::uint64_t length = (left + (left - 1) / kRunLength) / ((left - 1) / kRunLength + 1);
    const std::uint64_t roots = TriesEveryC(static_cast<std::uint32_t>(root)) ? 1 : kMaxRunRoots;
    const std::uint64_t runEnd =
        std::min<std::uint64_t>({last, (root + roots) * (root + roots) - 1, x + length - 1});
    const Run run{
        static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(runEnd),
        static_cast<std::uint32_t>(root),
        TruncatedRoot(static_cast<std::uint32_t>(runEnd)) - static_cast<std::uint32_t>(root) + 1};
    const bool summed = TriesEveryC(run.root) ? SumConsecutive(run, sums, pacer)
                                              : SumByWheelGroup(run, sums, pacer);
    if (!summed) return false;
    // The trials met the root of a square twice, as c and as x / c.
    for (std::uint64_t r = root + (root * root < x); r * r <= runEnd; ++r) {
      sums[r * r - x] -= static_cast<std::uint32_t>(r);
    }
    consume(run.last - run.first + 1, sums);
    x = runEnd + 1;
  }
  return true;
}

std::optional<std::uint32_t> DivisorSumRange::CountOnes(std::uint32_t first, std::uint32_t last,
                                                        const RangePace& pace) const {
  std::uint32_t ones = 0;
  const bool counted =
      ForEachRun(first, last, pace, [&](std::uint32_t count, const std::uint32_t* sums) {
        ones += static_cast<std::uint32_t>(std::count(sums, sums + count, 1u));
      });
  if (!counted) return std::nullopt;
  return ones;
}

std::vector<std::int32_t> DivisorSumRange::Sums(std::uint32_t first, std::uint32_t last) const {
  std::vector<std::int32_t> result;
  if (first <= last) result.reserve(last - first + 1);
  ForEachRun(first, last, {}, [&](std::uint32_t count, const std::uint32_t* sums) {
    for (std::uint32_t i = 0; i < count; ++i) result.push_back(static_cast<std::int32_t>(sums[i]));
  });
  return result;
}

}  // namespace calc
