// The wheel's classes, groups and member counts, and the trial plan built on them, against the
// skip rule written out plainly: x need not try c when some wheel prime p has
// v_p(c) > v_p(x) with v_p(x) below its cap (2^3, 3^2, 5, 7, 11, 13).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <numeric>
#include <set>
#include <vector>

#include "calc/Extended.h"
#include "calc/count/CountPlan.h"
#include "calc/count/GroupMembers.h"
#include "calc/count/PartWalks.h"
#include "calc/count/TrialPlan.h"
#include "calc/count/TrialRows.h"
#include "calc/count/Wheel.h"

namespace {

constexpr std::uint32_t kPrimes[] = {2, 3, 5, 7, 11, 13};
constexpr std::uint32_t kCaps[] = {3, 2, 1, 1, 1, 1};

std::uint32_t Valuation(std::uint32_t n, std::uint32_t p) {
  std::uint32_t v = 0;
  for (; n % p == 0; n /= p) ++v;
  return v;
}

bool PlainlyMayDivide(std::uint32_t x, std::uint32_t c) {
  for (std::uint32_t i = 0; i < 6; ++i) {
    const std::uint32_t ofX = Valuation(x, kPrimes[i]);
    if (ofX < kCaps[i] && Valuation(c, kPrimes[i]) > ofX) return false;
  }
  return true;
}

// A number of each class: the product of its prime powers, times a cofactor free of them.
std::vector<std::uint32_t> MembersOfEveryClass() {
  std::vector<std::uint32_t> members;
  for (std::uint32_t wheelClass = 0; wheelClass < calc::kWheelClasses; ++wheelClass) {
    std::uint32_t x = 1;
    for (std::uint32_t i = 0; i < 6; ++i) {
      for (std::uint32_t e = 0; e < calc::ExponentOf(wheelClass, i); ++e) x *= kPrimes[i];
    }
    members.push_back(x);
  }
  return members;
}

TEST(Wheel, ClassesFollowTheRule) {
  EXPECT_EQ(calc::kWheelPeriod, 360360u);
  EXPECT_EQ(calc::kWheelClasses, 192u);
  const std::vector<std::uint32_t> members = MembersOfEveryClass();
  for (std::uint32_t wheelClass = 0; wheelClass < calc::kWheelClasses; ++wheelClass) {
    for (std::uint32_t cofactor : {1u, 17u, 16u * 17, 27u * 19, 625u * 23, 169u}) {
      const std::uint64_t x = std::uint64_t{members[wheelClass]} * cofactor;
      if (x > 2147483647) continue;
      const std::uint32_t ofX = calc::WheelClassOf(static_cast<std::uint32_t>(x));
      // A cofactor with more of a capped prime keeps the class only at the cap.
      if (cofactor == 1 || cofactor == 17) {
        EXPECT_EQ(ofX, wheelClass) << "x = " << x;
      }
      for (std::uint32_t c = 2; c <= 2000; ++c) {
        ASSERT_EQ(calc::IsTried(ofX, c), PlainlyMayDivide(static_cast<std::uint32_t>(x), c))
            << "x = " << x << ", c = " << c;
      }
    }
  }
  EXPECT_EQ(calc::WheelClassOf(calc::kWheelPeriod), calc::kTriesEveryC);
}

TEST(Wheel, GroupsHoldEveryClassOnceAndTryEveryCTheirMembersNeed) {
  std::vector<int> members(calc::kWheelGroupCount, 0);
  for (calc::Grouping grouping : calc::kGroupings) {
    const std::uint32_t root = calc::FirstRootOf(grouping);
    for (std::uint32_t wheelClass = 0; wheelClass < calc::kWheelClasses; ++wheelClass) {
      const std::uint32_t group = calc::GroupOf(wheelClass, root);
      ASSERT_LT(group, calc::kWheelGroupCount);
      ++members[group];
      const std::uint32_t set = calc::TrialSetOf(group);
      EXPECT_TRUE(calc::Covers(set, wheelClass)) << "class " << wheelClass << ", root " << root;
      // The shifted trials need every member to have the same power of 2.
      EXPECT_EQ(calc::ExponentOf(set, 0), calc::ExponentOf(wheelClass, 0))
          << "class " << wheelClass << ", root " << root;
      EXPECT_EQ(calc::GroupOf(set, root), group);
    }
  }
  for (std::uint32_t group = 0; group < calc::kWheelGroupCount; ++group) {
    EXPECT_GT(members[group], 0) << "group " << group;
  }
  EXPECT_LT(calc::kWheelGroupCount, std::size(calc::kGroupings) * calc::kWheelClasses);
}

TEST(Wheel, RootsOfShorterRunsMergeTheirClassesIntoFewerGroups) {
  // In shorter runs fewer of a class's members share a run and more classes are worth a
  // group's extra trials; each grouping's groups are its own.
  EXPECT_EQ(calc::GroupingOf(calc::kLongRunsFromRoot - 1), calc::Grouping::kShortRuns);
  EXPECT_EQ(calc::GroupingOf(calc::kLongRunsFromRoot), calc::Grouping::kLongRuns);
  EXPECT_EQ(calc::GroupingOf(calc::kLongerRunsFromRoot - 1), calc::Grouping::kLongRuns);
  EXPECT_EQ(calc::GroupingOf(calc::kLongerRunsFromRoot), calc::Grouping::kLongerRuns);
  EXPECT_EQ(calc::GroupingOf(calc::kVeryLongRunsFromRoot - 1), calc::Grouping::kLongerRuns);
  EXPECT_EQ(calc::GroupingOf(calc::kVeryLongRunsFromRoot), calc::Grouping::kVeryLongRuns);
  EXPECT_EQ(calc::GroupingOf(calc::kLongestRunsFromRoot - 1), calc::Grouping::kVeryLongRuns);
  EXPECT_EQ(calc::GroupingOf(calc::kLongestRunsFromRoot), calc::Grouping::kLongestRuns);
  std::size_t groupsBefore = 0;
  std::size_t groupsInAll = 0;
  for (calc::Grouping grouping : calc::kGroupings) {
    std::set<std::uint32_t> groups;
    for (std::uint32_t wheelClass = 0; wheelClass < calc::kWheelClasses; ++wheelClass) {
      groups.insert(calc::GroupOf(wheelClass, calc::FirstRootOf(grouping)));
    }
    EXPECT_LT(groupsBefore, groups.size()) << "grouping " << static_cast<int>(grouping);
    groupsBefore = groups.size();
    groupsInAll += groups.size();
  }
  EXPECT_EQ(groupsInAll, calc::kWheelGroupCount);
}

// Bit t: whether no prime of the t-th three sieved primes divides x, by gcd.
std::uint32_t CoprimeTables(std::uint32_t x) {
  std::uint32_t tables = 0;
  for (std::size_t t = 0; t < calc::kCoprimeTables; ++t) {
    std::uint32_t product = 1;
    for (std::size_t i = 0; i < calc::kPrimesPerTable; ++i) {
      product *= calc::kSievedPrimes[t * calc::kPrimesPerTable + i];
    }
    if (std::gcd(x, product) == 1) tables |= 1u << t;
  }
  return tables;
}

TEST(Wheel, CoprimeTablesAreToldByTheirResidues) {
  EXPECT_EQ(calc::kCoprimeSets, 1u << calc::kCoprimeTables);
  for (std::uint32_t x = 0; x <= 2 * 7429 * 33263u; x += x < 100000 ? 1 : 7919) {
    ASSERT_EQ(calc::CoprimeTablesOf(x), CoprimeTables(x)) << x;
    ASSERT_EQ(calc::TablesDividing(x), calc::kEveryTable & ~CoprimeTables(x)) << x;
  }
  for (std::uint32_t x = 2147483647; x > 2147483647 - 100000; --x) {
    ASSERT_EQ(calc::CoprimeTablesOf(x), CoprimeTables(x)) << x;
  }
}

TEST(Wheel, MembersUpToCountsTheNumbersOfEachClassAndItsCoprimes) {
  // Past the period, past the tables' 17·19·23 = 7429 and 29·31·37 = 33263, and past them
  // together; and where the coprimes to more tables than one stop being read off a table.
  const std::uint32_t ascending[] = {0u,      1u,       16u,      17u,      37u,
                                     2520u,   7429u,    33263u,   360359u,  360360u,
                                     360361u, 1000000u, 1048575u, 1048576u, 1048577u};
  calc::ClassCounts all{};
  calc::CoprimeCounts coprimes{};
  std::uint32_t counted = 0;
  for (std::uint32_t y : ascending) {
    for (std::uint32_t x = counted + 1; x <= y; ++x) {
      ++all[calc::WheelClassOf(x)];
      for (std::uint32_t tables = 0; tables < calc::kCoprimeSets; ++tables) {
        coprimes[tables][calc::WheelClassOf(x)] += (CoprimeTables(x) & tables) == tables;
      }
    }
    counted = y;
    EXPECT_EQ(calc::MembersUpTo(y), all) << "y = " << y;
    EXPECT_EQ(calc::CoprimeMembersUpTo(y), coprimes) << "y = " << y;
  }
  constexpr std::uint32_t kFirst = 2147483647 - 400000;
  calc::CoprimeCounts atTheTop{};
  for (std::uint64_t x = kFirst; x <= 2147483647; ++x) {
    const auto y = static_cast<std::uint32_t>(x);
    for (std::uint32_t tables = 0; tables < calc::kCoprimeSets; ++tables) {
      atTheTop[tables][calc::WheelClassOf(y)] += (CoprimeTables(y) & tables) == tables;
    }
  }
  const calc::ClassCounts upTo = calc::MembersUpTo(2147483647);
  const calc::ClassCounts below = calc::MembersUpTo(kFirst - 1);
  const calc::CoprimeCounts coprimesUpTo = calc::CoprimeMembersUpTo(2147483647);
  const calc::CoprimeCounts coprimesBelow = calc::CoprimeMembersUpTo(kFirst - 1);
  for (std::uint32_t wheelClass = 0; wheelClass < calc::kWheelClasses; ++wheelClass) {
    EXPECT_EQ(upTo[wheelClass] - below[wheelClass], atTheTop[0][wheelClass])
        << "class " << wheelClass;
    for (std::uint32_t tables = 0; tables < calc::kCoprimeSets; ++tables) {
      EXPECT_EQ(coprimesUpTo[tables][wheelClass] - coprimesBelow[tables][wheelClass],
                atTheTop[tables][wheelClass])
          << "class " << wheelClass << ", tables " << tables;
    }
  }
}

TEST(Wheel, OnlyTheDenseGroupsOfLongRunsSplitOffTheirCoprimes) {
  for (calc::Grouping grouping : calc::kGroupings) {
    const calc::GroupRange groups = calc::GroupsOf(grouping);
    std::uint32_t splits = 0;
    for (std::uint32_t g = groups.first; g < groups.end; ++g) splits += calc::SplitsCoprimes(g);
    if (calc::MergeLengthOf(grouping) < calc::kSplitFromRunLength) {
      EXPECT_EQ(splits, 0u) << "grouping " << static_cast<int>(grouping);
      continue;
    }
    // The numbers no wheel prime divides are a fifth of all: their group splits, and so do
    // more, but a sparse group does not.
    EXPECT_TRUE(calc::SplitsCoprimes(calc::GroupIn(grouping, 0)));
    EXPECT_GT(splits, 1u);
    EXPECT_LT(splits, groups.end - groups.first);
    EXPECT_FALSE(calc::SplitsCoprimes(calc::GroupIn(grouping, calc::kTriesEveryC)));
  }
}

TEST(Wheel, EachMemberOfASplitGroupGoesToAPartOfSomeOfItsTables) {
  // A member may try more c than its own tables allow, never fewer: its part's tables lie
  // within its own, and that part exists. The parts come those of the most tables first, each
  // once, and every member coprime to every table has a part of its own in the densest group.
  std::uint32_t merged = 0;
  for (std::uint32_t g = 0; g < calc::kWheelGroupCount; ++g) {
    if (!calc::SplitsCoprimes(g)) {
      EXPECT_EQ(calc::PartsOf(g).count, 1u) << "group " << g;
      continue;
    }
    std::vector<std::uint32_t> parts;
    for (const calc::Part& part : calc::PartsOf(g)) {
      EXPECT_EQ(calc::PlaceOfPart(part), parts.size()) << "group " << g;
      parts.push_back(part.coprimeTables);
    }
    EXPECT_EQ(parts.size(), calc::PartsOf(g).count) << "group " << g;
    EXPECT_TRUE(std::is_sorted(parts.rbegin(), parts.rend())) << "group " << g;
    EXPECT_EQ(std::adjacent_find(parts.begin(), parts.end()), parts.end()) << "group " << g;
    for (std::uint32_t tables = 0; tables < calc::kCoprimeSets; ++tables) {
      const std::uint32_t of = calc::PartTablesOf(g, tables);
      EXPECT_EQ(of & ~tables, 0u) << "group " << g << ", tables " << tables;
      EXPECT_NE(std::find(parts.begin(), parts.end(), of), parts.end())
          << "group " << g << ", tables " << tables;
      merged += of != tables;
    }
  }
  EXPECT_GT(merged, 0u);
  const std::uint32_t densest = calc::GroupIn(calc::Grouping::kLongestRuns, 0);
  EXPECT_EQ(calc::PartTablesOf(densest, calc::kEveryTable), calc::kEveryTable);
  EXPECT_EQ(calc::PartsOf(densest).count, calc::kCoprimeSets);
}

// Each group's members of a window, counted from its classes up to a split and the window's end
// and written group by group in those two parts, the second from the place the first left, hold
// every number of the window once, each part within its bounds, ascending within the group,
// each in the group of its class.
TEST(Wheel, GroupMembersPartitionAWindowByGroupAscending) {
  struct Window {
    std::uint32_t first;
    std::uint32_t split;  // the first part ends here
    std::uint32_t last;
  };
  const Window windows[] = {
      {40000, 40000, 40000},                                 // one number
      {40000, 43000, 48000},                                 // short runs' grouping
      {360360 - 3000, 360360 - 1, 360360 + 3000},            // across the period, at its end
      {360360 - 3000, 360360 + 1000, 360360 + 3000},         // across it within a part
      {360360, 360360 + 3, 360360 + 7},                      // from a multiple of it
      {1048576, 1048576 + 20000, 1048576 + 32767},           // long runs' grouping
      {2 * 360360 - 1, 2 * 360360 - 1, 2 * 360360},          // its last residue and its first
      {5959u * 360360 - 20000, 5959u * 360360, 2147483647},  // the top, across a period
  };
  for (const Window& window : windows) {
    const std::uint32_t root = calc::TruncatedRoot(window.first);
    const calc::GroupMembers& groups = calc::GroupMembers::Of(calc::GroupingOf(root));
    const calc::GroupRange range = calc::GroupsOf(calc::GroupingOf(root));
    // Each group's members up to the window's start, its split and its end, from the counts.
    std::vector<std::uint32_t> upTo[3];
    const std::uint32_t ends[3] = {window.first - 1, window.split, window.last};
    for (int j = 0; j < 3; ++j) {
      upTo[j].resize(range.end - range.first);
      groups.CountUpTo(ends[j], upTo[j].data());
    }
    // A period to spare, so that a group written too long fails the check below, not the heap.
    const std::uint32_t length = window.last - window.first + 1;
    std::vector<std::uint32_t> members(length + calc::kWheelPeriod);
    std::uint32_t at = 0;
    for (std::uint32_t g = range.first; g < range.end; ++g) {
      const std::uint32_t start = at;
      calc::GroupMembers::Place place = groups.Find(g, window.first);
      for (int j = 1; j < 3; ++j) {
        const std::uint32_t from = at;
        const std::uint32_t count = upTo[j][g - range.first] - upTo[j - 1][g - range.first];
        ASSERT_LE(at + count, length) << "group " << g;
        groups.Write(g, count, place, members.data() + at);
        at += count;
        for (std::uint32_t i = from; i < at; ++i) {
          ASSERT_TRUE(members[i] > ends[j - 1] && members[i] <= ends[j]) << "x = " << members[i];
        }
      }
      for (std::uint32_t i = start; i < at; ++i) {
        const std::uint32_t x = members[i];
        ASSERT_EQ(calc::GroupOf(calc::WheelClassOf(x), root), g) << "x = " << x;
        if (i > start) {
          ASSERT_LT(members[i - 1], x) << "group " << g;
        }
      }
    }
    ASSERT_EQ(at, length) << "window from " << window.first;
    members.resize(length);
    std::sort(members.begin(), members.end());
    EXPECT_EQ(std::adjacent_find(members.begin(), members.end()), members.end());
  }
}

// The c in 2…root a number of the class tries, by kind, one c at a time: below the root 200
// every c, odd ones plain and even ones rotated; from there those of its group, an even c
// shifted when 2^v_2(c) divides every member; for a part of a group that splits, only the c
// that share no prime with the part's coprime tables.
calc::TrialsByKind PlainlyTriedUpTo(std::uint32_t wheelClass, std::uint32_t root,
                                    std::uint32_t coprimeTables) {
  calc::TrialsByKind tried{};
  const bool consecutive = root < 200;
  const std::uint32_t set = calc::TrialSetOf(calc::GroupOf(wheelClass, root));
  for (std::uint32_t c = 2; c <= root; ++c) {
    if (!consecutive && !calc::IsTried(set, c)) continue;
    if ((~CoprimeTables(c) & coprimeTables) != 0) continue;
    const std::uint32_t twos = Valuation(c, 2);
    if (twos == 0) {
      ++tried.odd;
    } else if (!consecutive && twos <= calc::ExponentOf(wheelClass, 0)) {
      ++tried.shifted[twos - 1];
    } else {
      ++tried.rotated;
    }
  }
  return tried;
}

void ExpectPlanFor(const calc::CountPlan& plan, std::uint32_t wheelClass, std::uint32_t root) {
  const std::uint32_t group = calc::GroupOf(wheelClass, root);
  for (const calc::Part& part : calc::PartsOf(group)) {
    const calc::TrialsByKind expected = PlainlyTriedUpTo(wheelClass, root, part.coprimeTables);
    calc::PartWalks walks(plan);
    walks.From(root);
    calc::TrialsByKind planned{};
    const calc::TrialList list =
        root < 200 ? walks.EveryTrialUpTo(root) : walks.TrialsOf(part, root, 1);
    for (std::uint32_t s = 0; s < list.sets; ++s) {
      const calc::TrialsByKind& of = list.upTo[s][0];
      planned.odd += of.odd;
      for (std::uint32_t j = 0; j < calc::kMaxShift; ++j) planned.shifted[j] += of.shifted[j];
      planned.rotated += of.rotated;
    }
    if (root >= 200) {
      EXPECT_EQ(walks.TotalOf(part, root), list.TotalAt(0));
    }
    const auto where = [&] {
      return testing::Message() << "class " << wheelClass << ", root " << root
                                << ", coprime tables " << part.coprimeTables;
    };
    ASSERT_EQ(planned.odd, expected.odd) << where();
    for (std::uint32_t j = 0; j < calc::kMaxShift; ++j) {
      ASSERT_EQ(planned.shifted[j], expected.shifted[j]) << where() << ", shift " << j + 1;
    }
    ASSERT_EQ(planned.rotated, expected.rotated) << where();
    if (root < 200) return;
  }
}

TEST(CountPlan, EachPartTriesItsGroupsCByKind) {
  const calc::CountPlan plan(2147483647);
  for (std::uint32_t wheelClass = 0; wheelClass < calc::kWheelClasses; ++wheelClass) {
    for (std::uint32_t root = 1; root <= 450; ++root) ExpectPlanFor(plan, wheelClass, root);
    for (std::uint32_t root :
         {1023u, 1024u, 1999u, 4095u, 4096u, 8192u, 16384u, 30030u, 46339u, 46340u}) {
      ExpectPlanFor(plan, wheelClass, root);
    }
  }
}

TEST(CountPlan, ItsBandsAreTheGroupingsItsRootsReach) {
  struct Case {
    std::uint32_t lastX;
    std::size_t bands;
  };
  for (const Case& c : {Case{199 * 199, 0}, Case{200 * 200, 1}, Case{4096u * 4096 - 1, 2},
                        Case{4096u * 4096, 3}, Case{2147483647, 5}}) {
    const calc::CountPlan plan(c.lastX);
    ASSERT_EQ(plan.Bands().size(), c.bands) << "last " << c.lastX;
    std::uint32_t root = 200;
    for (const calc::CountPlan::Band& band : plan.Bands()) {
      EXPECT_EQ(band.firstRoot, root);
      EXPECT_EQ(band.grouping, calc::GroupingOf(root));
      EXPECT_EQ(&plan.MembersOf(band.grouping), &calc::GroupMembers::Of(band.grouping));
      root = band.lastRoot + 1;
    }
    if (c.bands > 0) {
      EXPECT_EQ(plan.Bands().back().lastRoot, calc::TruncatedRoot(c.lastX));
    }
  }
}

}  // namespace
