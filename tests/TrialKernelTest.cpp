// Every trial path against the plain divisor sum (hardware % and /), on the values where a
// multiply-and-rotate test or the wheel's skipped trials could slip: tiny roots, squares,
// run, tile and piece edges in every residue class, the first wrap of the 32-bit sum, the
// top of the range and random windows.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "calc/CountPrimes.h"
#include "calc/CountRange.h"
#include "calc/TrialDivisor.h"
#include "calc/Wheel.h"
#include "tests/TrialPathTest.h"

namespace {

using calc::TrialPath;

std::vector<std::int32_t> PlainSums(std::uint32_t first, std::uint32_t last) {
  std::vector<std::int32_t> sums;
  for (std::uint64_t x = first; x <= last; ++x) {
    sums.push_back(calc::DivisorSum(static_cast<std::int32_t>(x)));
  }
  return sums;
}

TEST(TrialDivisor, QuotientTestMatchesDivisionOnEdgeNumerators) {
  const auto divisors = calc::MakeTrialDivisors(46340);
  const std::uint32_t numerators[] = {0u,          1u,          2u,
                                      3u,          0x7fffffffu, 0x80000000u,
                                      0xfffffffeu, 0xffffffffu, 46340u * 46340u,
                                      2147483646u, 123456789u};
  for (std::uint32_t c = 2; c <= 46340; ++c) {
    const calc::TrialDivisor& d = divisors[c];
    for (std::uint32_t n : numerators) {
      const std::uint32_t rotated =
          (n * d.inverse) >> d.shift | (d.shift ? (n * d.inverse) << (32 - d.shift) : 0);
      ASSERT_EQ(rotated <= d.limit, n % c == 0) << "n = " << n << ", c = " << c;
      if (n % c == 0) {
        ASSERT_EQ(rotated, n / c) << "n = " << n << ", c = " << c;
      }
    }
    ASSERT_EQ(d.offset, c * c * d.inverse) << "c = " << c;
  }
}

TEST(TrialPathChoice, TheFastestIsSupportedAndTheDefaultAlwaysIs) {
  EXPECT_TRUE(calc::IsSupported(TrialPath::kDefault));
  EXPECT_TRUE(calc::IsSupported(calc::FastestTrialPath()));
#if defined(__x86_64__)
  EXPECT_EQ(calc::IsSupported(TrialPath::kAvx2), __builtin_cpu_supports("avx2") != 0);
  EXPECT_EQ(calc::IsSupported(TrialPath::kAvx512), __builtin_cpu_supports("avx512f") != 0);
#endif
}

class TrialPaths : public PerTrialPath {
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

INSTANTIATE_TEST_SUITE_P(Paths, TrialPaths, testing::ValuesIn(calc::kAllTrialPaths),
                         TrialPathTestName);

TEST_P(TrialPaths, SumsOfEveryNumberFromTwoOn) { ExpectSameSums(2, 50000); }

TEST_P(TrialPaths, SumsAcrossTheFirstWrap) {
  // 537213600 is the first x whose sum passes 2^31 − 1.
  ExpectSameSums(537213600 - 500, 537213600 + 3000);
}

TEST_P(TrialPaths, SumsAtTheTopOfTheRange) { ExpectSameSums(2147483647 - 3000, 2147483647); }

TEST_P(TrialPaths, SumsOfRunsFromEveryResidueAndOfEveryLength) {
  // Runs that start at every residue modulo the wheel, of lengths that leave the registers
  // and tiles of its lane groups partly filled.
  constexpr std::uint32_t kFirst = 1000 * 1000;
  constexpr std::uint32_t kLongest = 1900;
  constexpr std::uint32_t kLast = kFirst + calc::kWheel + kLongest;
  const std::vector<std::int32_t> expected = PlainSums(kFirst, kLast);
  const calc::DivisorSumRange range(Path(), kLast);
  for (std::uint32_t start = 0; start < calc::kWheel; ++start) {
    for (std::uint32_t length = 1; length <= kLongest; length += 1 + length / 2) {
      const std::vector<std::int32_t> sums =
          range.Sums(kFirst + start, kFirst + start + length - 1);
      ASSERT_EQ(sums.size(), length);
      for (std::uint32_t i = 0; i < length; ++i) {
        ASSERT_EQ(sums[i], expected[start + i]) << "x = " << kFirst + start + i << " in a run of "
                                                << length << " from " << kFirst + start;
      }
    }
  }
  ExpectSameSums(1001 * 1001 - 150, 1001 * 1001 + 150);
}

TEST_P(TrialPaths, SumsOfALongRunInPieces) {
  // Longer than the pieces a run is cut into, so that every class fills whole tiles.
  ExpectSameSums(20000 * 20000 - 6000, 20000 * 20000 + 6000);
}

TEST_P(TrialPaths, SumsAroundSquaresOfLargeRoots) {
  // The first root that uses the wheel, too.
  for (std::uint32_t root : {calc::kWheelFromRoot, 23170u, 32768u, 46339u}) {
    ExpectSameSums(root * root - 40, root * root + 40);
  }
}

TEST_P(TrialPaths, SumsOfRunsThatSpanSeveralRoots) {
  // A run holds up to kMaxRunRoots roots; its numbers below the largest meet the c above their
  // own root masked, in tiles whose members straddle one or more squares.
  constexpr std::uint32_t kFirstWheelSquare = calc::kWheelFromRoot * calc::kWheelFromRoot;
  ExpectSameSums(kFirstWheelSquare - 500, 450 * 450);
  ExpectSameSums(999 * 999 + 1, 1009 * 1009);
  ExpectSameSums(5000 * 5000 - 9000, 5003 * 5003 + 9000);
}

TEST_P(TrialPaths, SumsOfRandomWindows) {
  std::mt19937 random(20261222);
  std::uniform_int_distribution<std::uint32_t> anyFirst(2, 2147483647 - 200);
  for (int i = 0; i < 8; ++i) {
    const std::uint32_t first = anyFirst(random);
    ExpectSameSums(first, first + 199);
  }
}

}  // namespace
