// The known-answer check a path passes before a count uses it: every real kernel passes, a
// kernel wrong anywhere in its set or in a way a faulty kernel could be fails, and a path that
// fails gives way to the next one down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <vector>

#include "calc/Extended.h"
#include "calc/count/KernelPath.h"
#include "calc/count/KnownSums.h"
#include "calc/count/TrialKernel.h"
#include "tests/KernelPathTest.h"

namespace {

using calc::KernelPath;
using calc::MemberSpan;
using calc::TrialList;

class KnownSums : public PerKernelPath {};

INSTANTIATE_TEST_SUITE_P(Paths, KnownSums, testing::ValuesIn(calc::AllKernelPaths()),
                         KernelPathTestName);

TEST_P(KnownSums, ThePathsKernelPasses) {
  EXPECT_TRUE(calc::GivesKnownSums(calc::KernelFor(Path())));
}

// The number whose sum WrongAtOneNumber gets wrong.
std::uint32_t wrongAt = 0;

void WrongAtOneNumber(const TrialList& trials, const MemberSpan& run, std::uint32_t* sums) {
  calc::TrialSums_default(trials, run, sums);
  for (std::uint32_t i = 0; i < run.count; ++i) {
    if (run.x[i] == wrongAt) ++sums[i];
  }
}

TEST(KnownSumsCheck, FailsAKernelWrongAtAnyNumberOfItsSet) {
  // Consecutive runs, the wheel's first square, the numbers that meet masked trials (209·210 and
  // 209·211), around the first wrap, beside the largest square and the top.
  for (std::uint32_t x : {2u, 600u, 40000u, 43890u, 44099u, 537213599u, 537213600u, 2147395599u,
                          2147395600u, 2147483647u}) {
    wrongAt = x;
    EXPECT_FALSE(calc::GivesKnownSums(WrongAtOneNumber)) << "wrong at x = " << x;
  }
}

// Faults of the kind a miscompiled kernel shows, made on the plain kernel.
void TakesMaskedTrialsUnmasked(const TrialList& trials, const MemberSpan& run,
                               std::uint32_t* sums) {
  TrialList unmasked = trials;
  for (std::uint32_t s = 0; s < trials.sets; ++s) {
    for (std::uint32_t k = 0; k < trials.roots; ++k) {
      unmasked.upTo[s][k] = trials.upTo[s][trials.roots - 1];
    }
  }
  calc::TrialSums_default(unmasked, run, sums);
}

void SkipsTheTrialsOfTwiceAnOddNumber(const TrialList& trials, const MemberSpan& run,
                                      std::uint32_t* sums) {
  TrialList skipping = trials;
  for (std::uint32_t s = 0; s < trials.sets; ++s) {
    for (std::uint32_t k = 0; k < trials.roots; ++k) skipping.upTo[s][k].shifted[0] = 0;
  }
  calc::TrialSums_default(skipping, run, sums);
}

void SkipsTheLastRotatedTrial(const TrialList& trials, const MemberSpan& run, std::uint32_t* sums) {
  TrialList skipping = trials;
  for (std::uint32_t s = 0; s < trials.sets; ++s) {
    for (std::uint32_t k = 0; k < trials.roots; ++k) {
      if (skipping.upTo[s][k].rotated > 0) --skipping.upTo[s][k].rotated;
    }
  }
  calc::TrialSums_default(skipping, run, sums);
}

void LeavesTheLastMemberUnsummed(const TrialList& trials, const MemberSpan& run,
                                 std::uint32_t* sums) {
  calc::TrialSums_default(trials, run, sums);
  if (run.count > 1) sums[run.count - 1] = 1;
}

TEST(KnownSumsCheck, FailsKernelsWithTheFaultsOfAMiscompiledOne) {
  struct Broken {
    const char* fault;
    calc::TrialKernel kernel;
  };
  for (const Broken& broken : {Broken{"masked trials unmasked", TakesMaskedTrialsUnmasked},
                               Broken{"no shifted trials of 2d", SkipsTheTrialsOfTwiceAnOddNumber},
                               Broken{"the last rotated trial skipped", SkipsTheLastRotatedTrial},
                               Broken{"the last member unsummed", LeavesTheLastMemberUnsummed}}) {
    EXPECT_FALSE(calc::GivesKnownSums(broken.kernel)) << broken.fault;
  }
}

// The kernels of the paths, but for those broken.
std::vector<KernelPath> broken;

calc::TrialKernel KernelsWithBrokenOnes(KernelPath path) {
  if (std::find(broken.begin(), broken.end(), path) != broken.end()) return WrongAtOneNumber;
  return calc::KernelFor(path);
}

// The c the probe was handed that no kernel may try: past the root of the number it is counted
// for, or not a c at all (a divisor whose limit does not match the c its square gives).
std::uint32_t wrongCs = 0;

void CheckRow(const calc::TrialRow& row, std::uint32_t count, std::uint32_t shift,
              std::uint32_t root) {
  std::uint32_t before = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t from = row.from[i];
    const std::uint32_t d = calc::TruncatedRoot(from);
    const std::uint32_t c = d << shift;
    const bool sound = d >= (shift == 0 ? 2u : 1u) && d * d == from && from > before && c <= root &&
                       row.divisor[i].limit == 0xFFFFFFFFu / d;
    if (!sound) ++wrongCs;
    before = from;
  }
}

void ChecksEveryCAgainstTheRoot(const TrialList& trials, const MemberSpan& span,
                                std::uint32_t* sums) {
  for (std::uint32_t s = 0; s < trials.sets; ++s) {
    const calc::RowSet& rows = trials.set[s];
    for (std::uint32_t k = 0; k < trials.roots; ++k) {
      const calc::TrialsByKind& upTo = trials.upTo[s][k];
      const std::uint32_t root = trials.firstRoot + k;
      CheckRow(rows.odd, upTo.odd, 0, root);
      for (std::uint32_t j = 1; j <= calc::kMaxShift; ++j) {
        CheckRow(rows.shifted, upTo.shifted[j - 1], j, root);
      }
      // Each rotated c is even: its own constants, d the odd part.
      for (std::uint32_t i = 0; i < upTo.rotated; ++i) {
        const std::uint32_t c = calc::TruncatedRoot(rows.rotated.from[i]);
        if (c % 2 != 0 || c * c != rows.rotated.from[i] || c > root ||
            rows.rotated.divisor[i].limit != 0xFFFFFFFFu / c) {
          ++wrongCs;
        }
      }
    }
  }
  calc::TrialSums_default(trials, span, sums);
}

TEST(KnownSumsCheck, HandsTheKernelOnlyTheCUpToTheRootOfEachNumber) {
  wrongCs = 0;
  EXPECT_TRUE(calc::GivesKnownSums(ChecksEveryCAgainstTheRoot));
  EXPECT_EQ(wrongCs, 0u);
}

TEST(KernelPathChoice, EachPathRunsItsOwnKernel) {
  std::set<calc::TrialKernel> kernels;
  int supported = 0;
  for (KernelPath path : calc::AllKernelPaths()) {
    if (!calc::IsSupported(path)) continue;
    ++supported;
    EXPECT_TRUE(kernels.insert(calc::KernelFor(path)).second) << calc::KernelPathName(path);
  }
  EXPECT_GE(supported, 1);
}

// On the emulated paths, which every host with the tests runs, in the order of the choice.
TEST(KnownSumsCheck, APathThatFailsGivesWayToTheNextOneDown) {
  const std::vector<KernelPath> fastestFirst = calc::VectorPathsFastestFirst(true);
  if (fastestFirst.size() < 2 || !calc::IsSupported(fastestFirst[0])) {
    GTEST_SKIP() << "not two emulated paths";
  }
  EXPECT_EQ(calc::FirstSoundPath(fastestFirst, calc::KernelFor), fastestFirst[0]);
  wrongAt = 2147483647;
  broken = {fastestFirst[0]};
  EXPECT_EQ(calc::FirstSoundPath(fastestFirst, KernelsWithBrokenOnes), fastestFirst[1]);
  broken = fastestFirst;
  EXPECT_EQ(calc::FirstSoundPath(fastestFirst, KernelsWithBrokenOnes), KernelPath::kDefault);
  broken.clear();
  // A path the processor lacks is passed over unchecked.
  for (KernelPath native : calc::VectorPathsFastestFirst(false)) {
    if (calc::IsSupported(native)) continue;
    const KernelPath nativeFirst[] = {native, fastestFirst[1]};
    EXPECT_EQ(calc::FirstSoundPath(nativeFirst, calc::KernelFor), fastestFirst[1])
        << calc::KernelPathName(native);
  }
}

}  // namespace
