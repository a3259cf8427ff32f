// The wheel 2^3·3^2·5·7·11·13. If p^(k+1) does not divide x, no multiple of p^(k+1) divides x,
// so x need not try it. A class holds min(v_p(x), e_p) for each wheel prime power p^e_p, and
// fixes the c its numbers must try; classes too sparse to fill registers of their own share a
// group with a class whose c cover theirs.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "calc/count/Coprimes.h"
#include "calc/count/RunShape.h"
#include "calc/count/TrialPlan.h"

namespace calc {

inline constexpr std::uint32_t kWheelPrimes[] = {2, 3, 5, 7, 11, 13};
inline constexpr std::uint32_t kWheelExponents[] = {3, 2, 1, 1, 1, 1};
inline constexpr std::size_t kWheelPrimeCount = std::size(kWheelPrimes);

// [i]: the place of kWheelPrimes[i]'s exponent in a class, the exponents read as mixed-radix
// digits; [kWheelPrimeCount]: the number of classes.
inline constexpr auto kClassRadix = [] {
  std::array<std::uint32_t, kWheelPrimeCount + 1> radix{};
  radix[0] = 1;
  for (std::size_t i = 0; i < kWheelPrimeCount; ++i) {
    radix[i + 1] = radix[i] * (kWheelExponents[i] + 1);
  }
  return radix;
}();
inline constexpr std::uint32_t kWheelClasses = kClassRadix[kWheelPrimeCount];
// x divisible by every wheel power tries every c.
inline constexpr std::uint32_t kTriesEveryC = kWheelClasses - 1;

// The period of the classes, 360360.
inline constexpr std::uint64_t kWidePeriod = [] {
  std::uint64_t period = 1;
  for (std::size_t i = 0; i < kWheelPrimeCount; ++i) {
    for (std::uint32_t e = 0; e < kWheelExponents[i]; ++e) period *= kWheelPrimes[i];
  }
  return period;
}();
// A period's multiple plus a residue stays within 32 bits up to the largest number.
static_assert(kWidePeriod * 2 <= 0xFFFFFFFFu, "the period fits 32 bits with room above it");
inline constexpr auto kWheelPeriod = static_cast<std::uint32_t>(kWidePeriod);

// A multiple z·q of a product q of sieved primes is of the class of z only if q shares no
// prime with the wheel.
static_assert(
    [] {
      for (std::uint32_t sieved : kSievedPrimes) {
        for (std::uint32_t p : kWheelPrimes) {
          if (sieved % p == 0) return false;
        }
      }
      return true;
    }(),
    "the sieved primes lie apart from the wheel's");

constexpr std::uint32_t ExponentOf(std::uint32_t wheelClass, std::size_t i) {
  return wheelClass / kClassRadix[i] % (kWheelExponents[i] + 1);
}

// A class's exponent of 2, and what is left of it, its odd part: the classes with the same odd
// part try the same odd c. The exponent of 2 is the lowest digit of a class.
static_assert(kWheelPrimes[0] == 2);
inline constexpr std::uint32_t kOddParts = kWheelClasses / kClassRadix[1];
static_assert(kWheelExponents[0] == kMaxShift, "the shifted trials cover 2's whole exponent");
constexpr std::uint32_t TwosOf(std::uint32_t wheelClass) { return ExponentOf(wheelClass, 0); }
constexpr std::uint32_t OddPartOf(std::uint32_t wheelClass) { return wheelClass / kClassRadix[1]; }
constexpr std::uint32_t ClassOf(std::uint32_t oddPart, std::uint32_t twos) {
  return oddPart * kClassRadix[1] + twos;
}

// The class of x ≥ 1.
constexpr std::uint32_t WheelClassOf(std::uint32_t x) {
  std::uint32_t wheelClass = 0;
  for (std::size_t i = 0; i < kWheelPrimeCount; ++i) {
    std::uint32_t rest = x;
    for (std::uint32_t e = 0; e < kWheelExponents[i] && rest % kWheelPrimes[i] == 0; ++e) {
      rest /= kWheelPrimes[i];
      wheelClass += kClassRadix[i];
    }
  }
  return wheelClass;
}

// Whether every exponent of `wide` reaches that of `narrow`.
constexpr bool Covers(std::uint32_t wide, std::uint32_t narrow) {
  for (std::size_t i = 0; i < kWheelPrimeCount; ++i) {
    if (ExponentOf(wide, i) < ExponentOf(narrow, i)) return false;
  }
  return true;
}

// [wide][narrow / 64], bit narrow % 64: Covers(wide, narrow), for the count's many asks.
inline constexpr auto kCoverBits = [] {
  std::array<std::array<std::uint64_t, (kWheelClasses + 63) / 64>, kWheelClasses> bits{};
  for (std::uint32_t wide = 0; wide < kWheelClasses; ++wide) {
    for (std::uint32_t narrow = 0; narrow < kWheelClasses; ++narrow) {
      if (Covers(wide, narrow)) bits[wide][narrow / 64] |= std::uint64_t{1} << narrow % 64;
    }
  }
  return bits;
}();

// Whether x of the class may be divided by a c of the class ofC: for each p, v_p(c) ≤ v_p(x) or
// v_p(x) ≥ e_p, and that is the capped exponent of c at most the class's.
constexpr bool IsTriedOfClass(std::uint32_t wheelClass, std::uint32_t ofC) {
  return (kCoverBits[wheelClass][ofC / 64] >> ofC % 64 & 1) != 0;
}
constexpr bool IsTried(std::uint32_t wheelClass, std::uint32_t c) {
  return IsTriedOfClass(wheelClass, WheelClassOf(c));
}

// [k]: the members of class k in 1…y.
using ClassCounts = std::array<std::uint32_t, kWheelClasses>;
ClassCounts MembersUpTo(std::uint32_t y);

// [tables][k]: those of them coprime to every table of the set (Coprimes.h); [0] all of them.
using CoprimeCounts = std::array<ClassCounts, kCoprimeSets>;
CoprimeCounts CoprimeMembersUpTo(std::uint32_t y);
// Makes the tables CoprimeMembersUpTo reads, once a process: a plan whose bands split makes
// them before its workers start.
void MakeCoprimeTables();

// Groups split by their members' coprime tables (Coprimes.h) in the groupings merged for runs at
// least this long, where they expect at least this many members in a run: below that a group's
// parts would each fill only a tile or two (the tiles of a few registers cost up to three times
// as much a lane).
inline constexpr std::uint32_t kSplitFromRunLength = kLongerRunLength;
inline constexpr double kLeastSplitMembers = 512;

constexpr bool GroupingSplits(Grouping grouping) {
  return MergeLengthOf(grouping) >= kSplitFromRunLength;
}

// Which group each class is counted in, for each grouping (RunShape.h), and the class whose c
// each group tries; the groups of all of them are numbered apart.
struct WheelGroups {
  std::array<std::array<std::uint16_t, kWheelClasses>, kGroupingCount> groupOf;
  // [group], the first `count` used
  std::array<std::uint32_t, kGroupingCount * kWheelClasses> trialSet;
  // [group]: whether it splits by its members' coprime tables (Coprimes.h).
  std::array<bool, kGroupingCount * kWheelClasses> splits;
  // [group][a member's coprime tables]: the tables of the part it is counted in, some of its
  // own: a set of tables too few members have for a part of their own shares the part of one
  // of its subsets, and tries the c that part tries. Bit s of ownParts[group]: set s has a part.
  std::array<std::array<std::uint8_t, kCoprimeSets>, kGroupingCount * kWheelClasses> partTables;
  std::array<std::uint32_t, kGroupingCount * kWheelClasses> ownParts;
  // [group]: its parts; [group][tables]: the place among them of the part of those tables,
  // those of the most tables first.
  std::array<std::uint8_t, kGroupingCount * kWheelClasses> partCount;
  std::array<std::array<std::uint8_t, kCoprimeSets>, kGroupingCount * kWheelClasses> partPlace;
  std::uint32_t count;
  // [grouping]: its first group; each grouping's groups are numbered one after another.
  std::array<std::uint32_t, kGroupingCount + 1> firstOf;
};

namespace wheel_detail {

// The share of c a class tries and its share of the numbers, x and c independent.
constexpr double ShareOf(std::uint32_t wheelClass) {
  double share = 1;
  for (std::size_t i = 0; i < kWheelPrimeCount; ++i) {
    const std::uint32_t k = ExponentOf(wheelClass, i);
    if (k == kWheelExponents[i]) continue;
    double power = 1;
    for (std::uint32_t e = 0; e <= k; ++e) power /= kWheelPrimes[i];
    share *= 1 - power;
  }
  return share;
}

constexpr double DensityOf(std::uint32_t wheelClass) {
  double density = 1;
  for (std::size_t i = 0; i < kWheelPrimeCount; ++i) {
    const std::uint32_t k = ExponentOf(wheelClass, i);
    for (std::uint32_t e = 0; e < k; ++e) density /= kWheelPrimes[i];
    if (k < kWheelExponents[i]) density *= 1 - 1.0 / kWheelPrimes[i];
  }
  return density;
}

// A part's last tile is part-filled and its tiles of a few registers cost more a lane: about
// so many lanes' trials wasted in each run.
inline constexpr double kPartWaste = kMaxLanes * kMaxRegisters / 2.0;

// Greedy, the sets of fewer tables first: a set joins the part of one of its subsets when its
// members' extra trials in a run cost less than a part of its own would waste. The set of no
// tables, with no subset to join, always has a part.
constexpr void MergeParts(double members, std::uint32_t group, WheelGroups& groups) {
  auto& partOf = groups.partTables[group];
  groups.ownParts[group] = 0;
  for (std::uint32_t tables = 0; tables < kCoprimeSets; ++tables) partOf[tables] = 0;
  for (std::uint32_t size = 0; size <= kCoprimeTables; ++size) {
    for (std::uint32_t tables = 0; tables < kCoprimeSets; ++tables) {
      if (static_cast<std::uint32_t>(std::popcount(tables)) != size) continue;
      const double own = members * ShareOfTables(tables);
      double cheapest = (own + kPartWaste) * TriedOfTables(tables);
      std::uint32_t chosen = tables;
      for (std::uint32_t within = 0; within < kCoprimeSets && size > 0; ++within) {
        if ((within & ~tables) != 0 || within == tables) continue;
        if ((groups.ownParts[group] >> within & 1) == 0) continue;
        const double cost = own * TriedOfTables(within);
        if (cost < cheapest) {
          cheapest = cost;
          chosen = within;
        }
      }
      partOf[tables] = static_cast<std::uint8_t>(chosen);
      if (chosen == tables) groups.ownParts[group] |= 1u << tables;
    }
  }
  std::uint8_t places = 0;
  for (std::uint32_t tables = kCoprimeSets; tables-- > 0;) {
    if ((groups.ownParts[group] >> tables & 1) != 0) groups.partPlace[group][tables] = places++;
  }
  groups.partCount[group] = places;
}

// Greedy, sparsest class first: a class joins a group whose c cover its own and whose numbers
// have the same power of 2 (so that their shifted trials stay valid), when its members' extra
// trials in a run cost less than the half-empty register it would have alone. The groups are
// added to those already made.
constexpr void MergeClasses(std::uint32_t runLength, Grouping grouping, WheelGroups& groups) {
  std::array<std::uint32_t, kWheelClasses> order{};
  for (std::uint32_t k = 0; k < kWheelClasses; ++k) order[k] = k;
  std::sort(order.begin(), order.end(), [](std::uint32_t a, std::uint32_t b) {
    return DensityOf(a) != DensityOf(b) ? DensityOf(a) < DensityOf(b) : a > b;
  });
  const std::uint32_t firstGroup = groups.count;
  for (std::uint32_t wheelClass : order) {
    const double members = runLength * DensityOf(wheelClass);
    double cheapest = (members + kMaxLanes / 2.0) * ShareOf(wheelClass);
    std::uint32_t chosen = groups.count;
    for (std::uint32_t g = firstGroup; g < groups.count; ++g) {
      const std::uint32_t set = groups.trialSet[g];
      if (TwosOf(set) != TwosOf(wheelClass) || !Covers(set, wheelClass)) continue;
      const double cost = members * ShareOf(set);
      if (cost < cheapest) {
        cheapest = cost;
        chosen = g;
      }
    }
    if (chosen == groups.count) groups.trialSet[groups.count++] = wheelClass;
    groups.groupOf[static_cast<std::size_t>(grouping)][wheelClass] =
        static_cast<std::uint16_t>(chosen);
  }
  if (!GroupingSplits(grouping)) return;
  for (std::uint32_t g = firstGroup; g < groups.count; ++g) {
    double members = 0;
    for (std::uint32_t k = 0; k < kWheelClasses; ++k) {
      if (groups.groupOf[static_cast<std::size_t>(grouping)][k] == g) {
        members += runLength * DensityOf(k);
      }
    }
    groups.splits[g] = members >= kLeastSplitMembers;
    if (groups.splits[g]) MergeParts(members, g, groups);
  }
}

constexpr WheelGroups MergeClasses() {
  WheelGroups groups{};
  for (Grouping grouping : kGroupings) {
    groups.firstOf[static_cast<std::size_t>(grouping)] = groups.count;
    MergeClasses(MergeLengthOf(grouping), grouping, groups);
  }
  groups.firstOf[kGroupingCount] = groups.count;
  return groups;
}

}  // namespace wheel_detail

inline constexpr WheelGroups kWheelGroups = wheel_detail::MergeClasses();
inline constexpr std::uint32_t kWheelGroupCount = kWheelGroups.count;
static_assert(kWheelGroupCount <= 65536, "a group is told by 16 bits");

constexpr std::uint32_t GroupIn(Grouping grouping, std::uint32_t wheelClass) {
  return kWheelGroups.groupOf[static_cast<std::size_t>(grouping)][wheelClass];
}
// The group of x of the class with that root.
constexpr std::uint32_t GroupOf(std::uint32_t wheelClass, std::uint32_t root) {
  return GroupIn(GroupingOf(root), wheelClass);
}
constexpr std::uint32_t TrialSetOf(std::uint32_t group) { return kWheelGroups.trialSet[group]; }
constexpr bool SplitsCoprimes(std::uint32_t group) { return kWheelGroups.splits[group]; }
// In a group that splits, the tables of the part of its members with these coprime tables.
constexpr std::uint32_t PartTablesOf(std::uint32_t group, std::uint32_t coprimeTables) {
  return kWheelGroups.partTables[group][coprimeTables];
}
// Bit s: the group has a part of the coprime tables s; bit 0 alone where it does not split.
constexpr std::uint32_t OwnPartsOf(std::uint32_t group) {
  return SplitsCoprimes(group) ? kWheelGroups.ownParts[group] : 1;
}
// The group's parts, and the place among them of its part of those tables.
constexpr std::uint32_t PartCountOf(std::uint32_t group) {
  return SplitsCoprimes(group) ? kWheelGroups.partCount[group] : 1;
}
constexpr std::uint32_t PartPlaceOf(std::uint32_t group, std::uint32_t tables) {
  return SplitsCoprimes(group) ? kWheelGroups.partPlace[group][tables] : 0;
}

// The groups of a grouping: first … end − 1.
struct GroupRange {
  std::uint32_t first;
  std::uint32_t end;
};
constexpr GroupRange GroupsOf(Grouping grouping) {
  const auto g = static_cast<std::size_t>(grouping);
  return GroupRange{kWheelGroups.firstOf[g], kWheelGroups.firstOf[g + 1]};
}

}  // namespace calc
