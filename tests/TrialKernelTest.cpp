// Every trial path against the plain divisor sum (hardware % and /), on the values where a
// multiply-and-rotate test or the wheel's skipped trials could slip: tiny roots, squares,
// run, tile and piece edges in every residue class, the first wrap of the 32-bit sum, the
// top of the range and random windows.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "calc/CountPrimes.h"
#include "calc/count/CountRange.h"
#include "calc/count/KnownSums.h"
#include "calc/count/TrialDivisor.h"
#include "calc/count/TrialPlan.h"
#include "calc/count/Wheel.h"
#include "tests/KernelPathTest.h"

namespace {

using calc::KernelPath;

std::vector<std::int32_t> PlainSums(std::uint32_t first, std::uint32_t last) {
  std::vector<std::int32_t> sums;
  for (std::uint64_t x = first; x <= last; ++x) {
    sums.push_back(calc::DivisorSum(static_cast<std::int32_t>(x)));
  }
  return sums;
}

// The trial the kernels make: the rotated product of x + c², which must reach at most the
// limit exactly when c divides x, and then be the pair of divisors x/c + c.
std::optional<std::uint32_t> Trial(const calc::TrialDivisor& d, std::uint32_t x) {
  const std::uint32_t pair = std::rotr(x * d.inverse + d.offset, static_cast<int>(d.shift));
  if (pair > d.limit) return std::nullopt;
  return pair;
}

// Numbers around the multiples of c where a wrong constant would show: the first few, around c
// and c², the largest multiples below 2^31, and the top of the range.
std::vector<std::uint32_t> EdgeNumbersFor(std::uint32_t c) {
  constexpr std::uint32_t kTop = 2147483647;
  const std::uint32_t lastMultiple = kTop / c * c;
  std::vector<std::uint32_t> numbers = {0,
                                        1,
                                        2,
                                        3,
                                        c - 1,
                                        c,
                                        c + 1,
                                        2 * c,
                                        c * c - 1,
                                        c * c,
                                        c * c + 1,
                                        lastMultiple - 1,
                                        lastMultiple,
                                        kTop - 1,
                                        kTop,
                                        123456789,
                                        46340u * 46340u};
  if (lastMultiple < kTop) numbers.push_back(lastMultiple + 1);
  return numbers;
}

TEST(TrialDivisor, TheTrialHoldsExactlyWhenCDividesAndGivesThePair) {
  const auto divisors = calc::MakeTrialDivisors(46340);
  for (std::uint32_t c = 2; c <= 46340; ++c) {
    for (std::uint32_t x : EdgeNumbersFor(c)) {
      const std::optional<std::uint32_t> pair = Trial(divisors[c], x);
      ASSERT_EQ(pair.has_value(), x % c == 0) << "x = " << x << ", c = " << c;
      if (pair) {
        ASSERT_EQ(*pair, x / c + c) << "x = " << x << ", c = " << c;
      }
    }
  }
}

TEST(TrialDivisor, TheShiftedTrialOfAnOddMultipleOfAPowerOfTwoHoldsOnTheShiftedNumber) {
  const auto divisors = calc::MakeTrialDivisors(46340);
  for (std::uint32_t j = 1; j <= calc::kMaxShift; ++j) {
    for (std::uint32_t d = 1; d << j <= 46340; d += 2) {
      const std::uint32_t c = d << j;
      calc::TrialDivisor shifted = divisors[d];
      shifted.offset = calc::ShiftedOffset(divisors[d], j);
      for (std::uint32_t x : EdgeNumbersFor(c)) {
        if (x % (1u << j) != 0) continue;
        const std::optional<std::uint32_t> pair = Trial(shifted, x >> j);
        ASSERT_EQ(pair.has_value(), x % c == 0) << "x = " << x << ", c = " << c;
        if (pair) {
          ASSERT_EQ(*pair, x / c + c) << "x = " << x << ", c = " << c;
        }
      }
    }
  }
}

#if defined(__x86_64__)
// The flags the operating system reports for the first processor, or nothing without
// /proc/cpuinfo (Linux). The kernel leaves out AVX-512 and AVX where it does not save their
// registers.
std::optional<std::set<std::string>> ReportedCpuFlags() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (!line.starts_with("flags")) continue;
    std::istringstream words(line.substr(line.find(':') + 1));
    return std::set<std::string>(std::istream_iterator<std::string>(words), {});
  }
  return std::nullopt;
}
#endif

TEST(KernelPathChoice, TheNativePathsAreTheOnesTheProcessorReports) {
  EXPECT_TRUE(calc::IsSupported(KernelPath::kDefault));
  const std::vector<KernelPath> fastestFirst = calc::VectorPathsFastestFirst(false);
#if defined(__x86_64__)
  const auto flags = ReportedCpuFlags();
  if (!flags) GTEST_SKIP() << "no flags in /proc/cpuinfo";
  std::optional<KernelPath> fastest;
  for (KernelPath path : fastestFirst) {
    const bool reported = flags->contains(std::string(calc::KernelPathFeature(path)));
    EXPECT_EQ(calc::IsSupported(path), reported) << calc::KernelPathName(path);
    if (reported && !fastest) fastest = path;
  }
  // Every native kernel gives the known sums here, so the widest one is chosen.
  EXPECT_EQ(calc::ChooseKernelPath(), fastest.value_or(KernelPath::kDefault));
#else
  for (KernelPath path : fastestFirst) {
    EXPECT_FALSE(calc::IsSupported(path)) << calc::KernelPathName(path);  // no x86 kernels
  }
  EXPECT_EQ(calc::ChooseKernelPath(), KernelPath::kDefault);
#endif
}

// The table holds the plain path first, then for each vector kernel file a native path and an
// emulated twin that share its name, lanes and rank; the widest are tried first.
TEST(KernelPathChoice, EveryVectorFileGivesANativePathAndAnEmulatedTwin) {
  const std::span<const KernelPath> all = calc::AllKernelPaths();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all[0], KernelPath::kDefault);
  EXPECT_EQ(calc::KernelPathLanes(KernelPath::kDefault), 0u);
  const std::vector<KernelPath> native = calc::VectorPathsFastestFirst(false);
  const std::vector<KernelPath> emulated = calc::VectorPathsFastestFirst(true);
  EXPECT_EQ(1 + native.size() + emulated.size(), all.size());
  ASSERT_EQ(native.size(), emulated.size());
  std::set<std::string> ids;
  for (KernelPath path : all) {
    EXPECT_TRUE(ids.insert(std::string(calc::KernelPathId(path))).second)
        << calc::KernelPathName(path);
  }
  for (std::size_t i = 0; i < native.size(); ++i) {
    EXPECT_FALSE(calc::IsEmulated(native[i]));
    EXPECT_TRUE(calc::IsEmulated(emulated[i]));
    EXPECT_EQ(std::string(calc::KernelPathName(native[i])) + " emulated",
              calc::KernelPathName(emulated[i]));
    EXPECT_EQ(std::string(calc::KernelPathId(native[i])) + "Emulated",
              calc::KernelPathId(emulated[i]));
    EXPECT_EQ(calc::KernelPathLanes(native[i]), calc::KernelPathLanes(emulated[i]));
    EXPECT_FALSE(calc::KernelPathFeature(native[i]).empty());
    if (i > 0) {
      EXPECT_LE(calc::KernelPathLanes(native[i]), calc::KernelPathLanes(native[i - 1]));
    }
  }
}

class KernelPaths : public PerKernelPath {
 protected:
  void ExpectSameSums(std::uint32_t first, std::uint32_t last) const {
    const std::vector<std::int32_t> expected = PlainSums(first, last);
    const std::vector<std::int32_t> sums = calc::DivisorSumRange(Path(), last).Sums(first, last);
    ASSERT_EQ(sums.size(), expected.size());
    for (std::size_t i = 0; i < sums.size(); ++i) {
      ASSERT_EQ(sums[i], expected[i]) << "x = " << first + i;
    }
  }
};

INSTANTIATE_TEST_SUITE_P(Paths, KernelPaths, testing::ValuesIn(calc::AllKernelPaths()),
                         KernelPathTestName);

// Windows where a multiply-and-rotate test, the wheel's skipped trials or a run's layout could
// slip.
struct Window {
  const char* what;
  std::uint32_t first;
  std::uint32_t last;
};
constexpr std::uint32_t kFirstWheelSquare = 200 * 200;
constexpr Window kWindows[] = {
    // Consecutive runs, and across the root where the wheel starts.
    {"every number from two on", 2, 50000},
    // 537213600 is the first x whose sum passes 2^31 − 1.
    {"across the first wrap", 537213600 - 500, 537213600 + 3000},
    {"at the top of the range", 2147483647 - 3000, 2147483647},
    // Longer than the pieces a run is cut into, so that every class fills whole tiles.
    {"a long run in pieces", 20000 * 20000 - 6000, 20000 * 20000 + 6000},
    {"runs as long as they may be", 3000 * 3000 - 40000, 3000 * 3000 + 40000},
    {"around the first wheel square", kFirstWheelSquare - 40, kFirstWheelSquare + 40},
    {"around 23170²", 23170 * 23170 - 40, 23170 * 23170 + 40},
    {"around 32768²", 32768u * 32768u - 40, 32768u * 32768u + 40},
    {"around 46339²", 46339u * 46339u - 40, 46339u * 46339u + 40},
    // The wheel's period and its multiples, where the classes repeat.
    {"around the period", 360360 - 2000, 360360 + 2000},
    {"around twice the period", 2 * 360360 - 2000, 2 * 360360 + 2000},
    {"around a multiple of the period near the top", 5959 * 360360u - 2000, 5959 * 360360u + 2000},
    // A run holds several roots; its numbers below the largest meet the c above their
    // own root masked, in tiles whose members straddle one or more squares.
    {"runs of several roots from the wheel's start", kFirstWheelSquare - 500, 450 * 450},
    {"runs of several roots near 1000²", 999 * 999 + 1, 1009 * 1009},
    // Where each grouping takes over from the one before.
    {"across the root where the long runs start", 1024 * 1024 - 20000, 1024 * 1024 + 20000},
    {"across the root where the longer runs start", 4096 * 4096 - 20000, 4096 * 4096 + 20000},
    {"across the root where the very long runs start", 8192 * 8192 - 20000, 8192 * 8192 + 20000},
    {"across the root where the longest runs start", 16384 * 16384 - 20000, 16384 * 16384 + 20000},
    {"runs of several roots near 5000²", 5000 * 5000 - 9000, 5003 * 5003 + 9000},
    // The squares of roots that 29, 17, 19, 31 and 37 divide, in the dense groups that split,
    // each sum taken off its root among the members that keep the whole trial set.
    {"around 8410² = (2·5·29²)²", 8410u * 8410u - 40, 8410u * 8410u + 40},
    {"around 16388² = (4·17·241)²", 16388u * 16388u - 40, 16388u * 16388u + 40},
    {"around 45961² = (19·2419)²", 45961u * 45961u - 40, 45961u * 45961u + 40},
    {"around 4588² = (4·31·37)²", 4588u * 4588u - 40, 4588u * 4588u + 40},
    {"around 46324² = (4·37·313)²", 46324u * 46324u - 40, 46324u * 46324u + 40},
};

TEST_P(KernelPaths, SumsOfWindowsWhereATrialCouldSlip) {
  for (const Window& window : kWindows) {
    SCOPED_TRACE(window.what);
    ExpectSameSums(window.first, window.last);
  }
}

// The plain sums of 40000 (where the wheel starts) to past one period of the wheel, once for
// every path.
constexpr std::uint32_t kPeriodFirst = kFirstWheelSquare;
constexpr std::uint32_t kLongest = 1900;
constexpr std::uint32_t kPeriodLast = kPeriodFirst + calc::kWheelPeriod + kLongest;

const std::vector<std::int32_t>& PlainSumsOverAPeriod() {
  static const std::vector<std::int32_t> sums = PlainSums(kPeriodFirst, kPeriodLast);
  return sums;
}

TEST_P(KernelPaths, SumsOfRunsFromResiduesOfEveryClassAndOfEveryLength) {
  // Runs that start at residues of every class and so of every group: the first numbers of
  // each class in the period and every 997th residue, of lengths that leave the registers and
  // tiles of the groups partly filled.
  const std::vector<std::int32_t>& expected = PlainSumsOverAPeriod();
  const calc::DivisorSumRange range(Path(), kPeriodLast);
  std::vector<std::uint32_t> starts;
  std::vector<int> seen(calc::kWheelClasses, 0);
  for (std::uint32_t start = 0; start < calc::kWheelPeriod; ++start) {
    int& ofClass = seen[calc::WheelClassOf(kPeriodFirst + start)];
    if (ofClass++ < 2 || start % 997 == 0) starts.push_back(start);
  }
  for (int ofClass : seen) ASSERT_GT(ofClass, 0);
  for (std::uint32_t start : starts) {
    for (std::uint32_t length = 1; length <= kLongest; length += 1 + length / 2) {
      const std::vector<std::int32_t> sums =
          range.Sums(kPeriodFirst + start, kPeriodFirst + start + length - 1);
      ASSERT_EQ(sums.size(), length);
      for (std::uint32_t i = 0; i < length; ++i) {
        ASSERT_EQ(sums[i], expected[start + i])
            << "x = " << kPeriodFirst + start + i << " in a run of " << length << " from "
            << kPeriodFirst + start;
      }
    }
  }
  // The whole period at once, in runs as long as a count's.
  const std::vector<std::int32_t> sums = range.Sums(kPeriodFirst, kPeriodLast);
  ASSERT_EQ(sums.size(), expected.size());
  for (std::size_t i = 0; i < sums.size(); ++i) {
    ASSERT_EQ(sums[i], expected[i]) << "x = " << kPeriodFirst + i;
  }
}

TEST_P(KernelPaths, SumsOfRandomWindows) {
  std::mt19937 random(20261222);
  std::uniform_int_distribution<std::uint32_t> anyFirst(2, 2147483647 - 200);
  for (int i = 0; i < 8; ++i) {
    const std::uint32_t first = anyFirst(random);
    ExpectSameSums(first, first + 199);
  }
}

}  // namespace
