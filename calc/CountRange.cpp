/*
 * Finds the sum of proper divisors for each number of a range by trial division, taking c and x /
 * c together so that c need only reach the root. The constructor prepares the divisor rows once;
 * ForEachRun then cuts the range into short runs, picks the rows' lengths from the run's roots,
 * calls the kernel and puts the sums back in number order. CountOnes and Sums differ only in what
 * they do with each finished run.
 */
#include "calc/CountRange.h"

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
    // An index past the group's residues goes on into the next period: with 4 residues and start =
    // 4, lane 0 takes residue 0 one kWheel further on.
    run.x[l] = period + group.residue[i % group.count] + i / group.count * kWheel;
  }
  run.perPeriod = group.count;
  run.period = kWheel;
  run.count = MembersIn(group, first, last);
  return run;
}

// Trials for one member at the run's first root. Members with a larger root may take more, so the
// tally given to pace is a slight undercount.
std::uint64_t TrialsUpToFirstRoot(const TrialList& trials) {
  const TriedUpTo& tried = trials.upTo[0];
  return std::uint64_t{tried.odd} + tried.halved + tried.rotated;
}

ClassRun ConsecutiveRun(std::uint32_t first, std::uint32_t last) {
  ClassRun run{};
  for (std::uint32_t l = 0; l < kMaxLanes; ++l) run.x[l] = first + l;
  run.perPeriod = 1;
  run.period = 1;
  run.count = last - first + 1;
  return run;
}

}  // namespace

// The rows end at the root of lastX, so later calls must not ask for numbers above it.
DivisorSumRange::DivisorSumRange(TrialPath path, std::uint32_t lastX) : kernel_(KernelFor(path)) {
  const std::uint32_t maxRoot = TruncatedRoot(lastX);
  const std::vector<TrialDivisor> divisors = MakeTrialDivisors(maxRoot);
  for (std::uint32_t c = 2; c <= maxRoot; ++c) {
    const std::uint32_t square = c * c;
    if (c % 2 == 0 && c < kWheelFromRoot) everyEven_.Add(divisors[c], square);
    for (std::uint32_t odd = 0; odd < kOddClasses; ++odd) {
      // Bit 0 of a class is the prime 2: the even c need it, the odd ones do not mind it.
      if (!IsTried(odd << 1 | 1, c)) continue;
      ClassTrials& trials = trials_[odd];
      if (c % 2 == 1) {
        trials.odd.Add(divisors[c], square);
      } else if (c % 4 == 2) {
        const TrialDivisor& d = divisors[c / 2];
        // For even x, c = 2d divides x exactly when d divides x / 2. So c = 6 takes the inverse
        // and limit of 3, with its square 36 halved to 18.
        trials.halved.Add(TrialDivisor{d.inverse, d.limit, 0, square / 2 * d.inverse}, square / 2);
      } else {
        trials.rotated.Add(divisors[c], square);
      }
    }
  }
}

TrialList DivisorSumRange::TrialsOf(std::uint32_t wheelClass, std::uint32_t firstRoot,
                                    std::uint32_t roots) const {
  const ClassTrials& trials = trials_[wheelClass >> 1];
  TrialList list{trials.odd.Row(), trials.halved.Row(), trials.rotated.Row(), firstRoot, roots, {}};
  const std::uint32_t halved = TriedTwiceOddUpTo(wheelClass, firstRoot);
  // The even count includes c that are twice an odd number; these have a row of their own and are
  // taken out of the rotated count.
  list.upTo[0] = {TriedOddUpTo(wheelClass, firstRoot), halved,
                  TriedEvenUpTo(wheelClass, firstRoot) - halved};
  for (std::uint32_t k = 1; k < roots; ++k) {
    const std::uint32_t c = firstRoot + k;
    TriedUpTo& upTo = list.upTo[k];
    // Each root starts from the counts of the root before and adds at most one divisor, so the
    // entries must be filled in order.
    upTo = list.upTo[k - 1];
    if (IsTried(wheelClass, c)) ++(c % 2 == 1 ? upTo.odd : c % 4 == 2 ? upTo.halved : upTo.rotated);
  }
  return list;
}

// For small roots, where the wheel is not used: a single root, and every even c in the rotated
// row, none in the halved one.
TrialList DivisorSumRange::EveryTrialUpTo(std::uint32_t root) const {
  TrialList list{trials_[kTriesEveryC >> 1].odd.Row(), TrialRow{}, everyEven_.Row(), root, 1, {}};
  list.upTo[0] = {TriedOddUpTo(kTriesEveryC, root), 0, TriedEvenUpTo(kTriesEveryC, root)};
  return list;
}

template <typename Consume>
bool DivisorSumRange::ForEachRun(std::uint32_t first, std::uint32_t last, const RangePace& pace,
                                 Consume consume) const {
  std::uint32_t sums[kRunLength];
  std::uint32_t groupSums[kRunLength];
  std::uint64_t made = 0;  // since pace was last told
  const auto goOn = [&] {
    const bool going = !pace || pace(made);
    made = 0;
    return going;
  };
  // 64 bits wide, so that stepping past last = 4294967295 ends the loop and does not wrap to 0.
  std::uint64_t x = first;
  while (x <= last) {
    if (!goOn()) return false;
    const std::uint64_t root = TruncatedRoot(static_cast<std::uint32_t>(x));
    // Runs of about equal length, so that the last is not a short remainder.
    const std::uint64_t left = last - x + 1;
    // Divides what is left by the fewest runs that can hold it, rounding up: 10000 numbers go as
    // 5000 and 5000, not 8192 and 1808. The result never exceeds kRunLength, the size of both
    // buffers.
    const std::uint64_t length = (left + (left - 1) / kRunLength) / ((left - 1) / kRunLength + 1);
    const std::uint64_t roots = root < kWheelFromRoot ? 1 : kMaxRunRoots;
    // Also stops before the square of root + roots, so that a run meets at most `roots` different
    // roots, as many as its trial list is asked to hold. With root = 3 and roots = 1 it ends at 15
    // at the latest.
    const std::uint64_t runEnd =
        std::min<std::uint64_t>({last, (root + roots) * (root + roots) - 1, x + length - 1});
    const auto runFirst = static_cast<std::uint32_t>(x);
    const auto runLast = static_cast<std::uint32_t>(runEnd);
    const auto m = static_cast<std::uint32_t>(root);
    if (m < kWheelFromRoot) {
      const TrialList trials = EveryTrialUpTo(m);
      kernel_(trials, ConsecutiveRun(runFirst, runLast), sums);
      made += std::uint64_t{runLast - runFirst + 1} * TrialsUpToFirstRoot(trials);
    } else {
      const std::uint32_t runRoots = TruncatedRoot(runLast) - m + 1;
      // Once a class, not once for each of its groups.
      std::array<TrialList, kWheelClasses> trials;
      for (std::uint32_t wheelClass = 0; wheelClass < kWheelClasses; ++wheelClass) {
        trials[wheelClass] = TrialsOf(wheelClass, m, runRoots);
      }
      for (const WheelGroup& group : kWheelGroups) {
        const ClassRun run = GroupRunIn(group, runFirst, runLast);
        if (run.count == 0) continue;
        // A run of the largest numbers takes a core some 15 ms, a sanitized build far longer.
        if (!goOn()) return false;
        kernel_(trials[group.wheelClass], run, groupSums);
        made += std::uint64_t{run.count} * TrialsUpToFirstRoot(trials[group.wheelClass]);
        for (std::uint32_t p = 0; p < run.perPeriod; ++p) {
          std::uint32_t at = run.x[p] - runFirst;
          // The kernel's sums lie in group order; those perPeriod apart belong to numbers kWheel
          // apart. The buffer is not cleared between runs, so the groups together must cover every
          // number of the run.
          for (std::uint32_t i = p; i < run.count; i += run.perPeriod, at += kWheel) {
            sums[at] = groupSums[i];
          }
        }
      }
    }
    // The trials met the root of a square twice, as c and as x / c.
    for (std::uint64_t r = root + (root * root < x); r * r <= runEnd; ++r) {
      // For x = 9 the trial of c = 3 adds 3 + 3, and taking one away leaves 1 + 3 = 4. A run that
      // starts at 10 also has root 3, but its first square to correct is 16.
      sums[r * r - x] -= static_cast<std::uint32_t>(r);
    }
    consume(runLast - runFirst + 1, sums);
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
  // A stopped range gives no value, not the partial count; an empty range gives 0.
  if (!counted) return std::nullopt;
  return ones;
}

std::vector<std::int32_t> DivisorSumRange::Sums(std::uint32_t first, std::uint32_t last) const {
  std::vector<std::int32_t> result;
  // Without the test, a range such as 6…4 would wrap and reserve 4294967295 entries.
  if (first <= last) result.reserve(last - first + 1);
  // The empty pace never stops the walk, so the result holds the whole range in order.
  ForEachRun(first, last, {}, [&](std::uint32_t count, const std::uint32_t* sums) {
    for (std::uint32_t i = 0; i < count; ++i) result.push_back(static_cast<std::int32_t>(sums[i]));
  });
  return result;
}

}  // namespace calc
