// The wheel's classes, groups and counts of tried c, and the trial plan built on them, against
// the skip rule written out plainly: x need not try c when some prime of 2, 3, 5, 7 divides c
// but not x.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "calc/count/TrialPlan.h"
#include "calc/count/Wheel.h"

namespace {

constexpr std::uint32_t kPrimes[] = {2, 3, 5, 7};

// A class stands for the set of wheel primes dividing its numbers: bit i for kPrimes[i].
bool PlainlyTried(std::uint32_t wheelClass, std::uint32_t c) {
  for (std::uint32_t i = 0; i < 4; ++i) {
    const bool dividesC = c % kPrimes[i] == 0;
    const bool dividesX = (wheelClass >> i & 1) != 0;
    if (dividesC && !dividesX) return false;
  }
  return true;
}

// A number of the class: the product of its primes.
std::uint32_t MemberOf(std::uint32_t wheelClass) {
  std::uint32_t x = 1;
  for (std::uint32_t i = 0; i < 4; ++i) {
    if (wheelClass >> i & 1) x *= kPrimes[i];
  }
  return x;
}

TEST(Wheel, ClassesAndTheirTrialsFollowTheRule) {
  EXPECT_EQ(calc::kWheel, 210u);
  EXPECT_EQ(calc::kWheelClasses, 16u);
  for (std::uint32_t wheelClass = 0; wheelClass < calc::kWheelClasses; ++wheelClass) {
    EXPECT_EQ(calc::WheelClassOf(MemberOf(wheelClass)), wheelClass);
    EXPECT_EQ(calc::WheelClassOf(MemberOf(wheelClass) * 11 * 13), wheelClass);
    std::uint32_t odd = 0;
    std::uint32_t even = 0;
    std::uint32_t twiceOdd = 0;
    for (std::uint32_t c = 2; c <= 3000; ++c) {
      ASSERT_EQ(calc::IsTried(wheelClass, c), PlainlyTried(wheelClass, c))
          << "class " << wheelClass << ", c = " << c;
      if (PlainlyTried(wheelClass, c)) {
        ++(c % 2 == 1 ? odd : even);
        twiceOdd += c % 4 == 2;
      }
      ASSERT_EQ(calc::TriedOddUpTo(wheelClass, c), odd) << "class " << wheelClass << ", c " << c;
      ASSERT_EQ(calc::TriedEvenUpTo(wheelClass, c), even) << "class " << wheelClass << ", c " << c;
      ASSERT_EQ(calc::TriedTwiceOddUpTo(wheelClass, c), twiceOdd)
          << "class " << wheelClass << ", c " << c;
    }
  }
  EXPECT_EQ(calc::kTriesEveryC, 15u);
}

TEST(Wheel, GroupsHoldEveryResidueOnceInOrderWithinTheirClass) {
  std::set<std::uint32_t> seen;
  for (const calc::WheelGroup& group : calc::kWheelGroups) {
    ASSERT_TRUE(group.count == 1 || group.count == 2 || group.count == 4 || group.count == 8);
    for (std::uint32_t i = 0; i < group.count; ++i) {
      const std::uint32_t residue = group.residue[i];
      EXPECT_EQ(calc::WheelClassOf(residue), group.wheelClass) << "residue " << residue;
      if (i > 0) {
        EXPECT_LT(group.residue[i - 1], residue);
      }
      EXPECT_TRUE(seen.insert(residue).second) << "residue " << residue << " twice";
    }
  }
  EXPECT_EQ(seen.size(), calc::kWheel);
}

TEST(Wheel, MembersInCountsTheNumbersOfAClassOrGroup) {
  struct Range {
    std::uint32_t first;
    std::uint32_t last;
  };
  for (const Range& range : {Range{1, 1}, Range{1, 209}, Range{1, 210}, Range{200, 650},
                             Range{211, 211}, Range{5, 4}, Range{2147483000, 2147483647}}) {
    for (std::uint32_t wheelClass = 0; wheelClass < calc::kWheelClasses; ++wheelClass) {
      std::uint32_t members = 0;
      for (std::uint64_t x = range.first; x <= range.last; ++x) {
        members += calc::WheelClassOf(static_cast<std::uint32_t>(x)) == wheelClass;
      }
      EXPECT_EQ(calc::MembersIn(wheelClass, range.first, range.last), members)
          << "class " << wheelClass << " in " << range.first << "…" << range.last;
    }
    for (const calc::WheelGroup& group : calc::kWheelGroups) {
      std::uint32_t members = 0;
      for (std::uint64_t x = range.first; x <= range.last; ++x) {
        for (std::uint32_t i = 0; i < group.count; ++i) members += x % 210 == group.residue[i];
      }
      EXPECT_EQ(calc::MembersIn(group, range.first, range.last), members)
          << "group from residue " << group.residue[0] << " in " << range.first << "…"
          << range.last;
    }
  }
}

TEST(TrialPlan, BelowTheWheelsFirstRootEveryCIsTriedAndEvenOnesRotated) {
  for (std::uint32_t wheelClass = 0; wheelClass < calc::kWheelClasses; ++wheelClass) {
    for (std::uint32_t root = 1; root <= 600; ++root) {
      calc::TrialsByKind expected{0, 0, 0};
      for (std::uint32_t c = 2; c <= root; ++c) {
        const bool consecutive = root < 200;
        if (!consecutive && !PlainlyTried(wheelClass, c)) continue;
        if (c % 2 == 1) {
          ++expected.odd;
        } else if (!consecutive && c % 4 == 2) {
          ++expected.halved;
        } else {
          ++expected.rotated;
        }
      }
      const calc::TrialsByKind plan = calc::TrialsUpTo(wheelClass, root);
      ASSERT_EQ(plan.odd, expected.odd) << "class " << wheelClass << ", root " << root;
      ASSERT_EQ(plan.halved, expected.halved) << "class " << wheelClass << ", root " << root;
      ASSERT_EQ(plan.rotated, expected.rotated) << "class " << wheelClass << ", root " << root;
    }
  }
}

}  // namespace
