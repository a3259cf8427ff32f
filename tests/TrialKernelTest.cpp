// Every trial path against the plain divisor sum (hardware % and /), on the values where a
// multiply-and-rotate test could slip: tiny roots, squares, run and tile edges, the first
// wrap of the 32-bit sum and the top of the range.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calc/CountPrimes.h"
#include "calc/CountRange.h"
#include "calc/TrialDivisor.h"

namespace {

using calc::TrialPath;

std::vector<std::int32_t> PlainSums(std::uint32_t first, std::uint32_t last) {
  std::vector<std::int32_t> sums;
  for (std::uint64_t x = first; x <= last; ++x) {
    sums.push_back(calc::DivisorSum(static_cast<std::int32_t>(x)));
  }
  return sums;
}

// The paths this machine can run; every one of them is checked, none silently skipped.
std::vector<TrialPath> RunnablePaths() {
  std::vector<TrialPath> paths;
  for (TrialPath path : calc::kAllTrialPaths) {
    if (calc::IsSupported(path)) paths.push_back(path);
  }
  return paths;
}

void ExpectSameSums(std::uint32_t first, std::uint32_t last) {
  const std::vector<std::int32_t> expected = PlainSums(first, last);
  for (TrialPath path : RunnablePaths()) {
    const std::vector<std::int32_t> sums = calc::DivisorSumRange(path, last).Sums(first, last);
    ASSERT_EQ(sums.size(), expected.size()) << calc::TrialPathName(path);
    for (std::size_t i = 0; i < sums.size(); ++i) {
      ASSERT_EQ(sums[i], expected[i]) << calc::TrialPathName(path) << ", x = " << first + i;
    }
  }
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

TEST(TrialPaths, TheFastestIsSupportedAndTheDefaultAlwaysIs) {
  EXPECT_TRUE(calc::IsSupported(TrialPath::kDefault));
  EXPECT_TRUE(calc::IsSupported(calc::FastestTrialPath()));
#if defined(__x86_64__)
  EXPECT_EQ(calc::IsSupported(TrialPath::kAvx2), __builtin_cpu_supports("avx2") != 0);
  EXPECT_EQ(calc::IsSupported(TrialPath::kAvx512), __builtin_cpu_supports("avx512f") != 0);
#endif
}

TEST(TrialPaths, SumsOfEveryNumberFromTwoOn) { ExpectSameSums(2, 30000); }

TEST(TrialPaths, SumsAcrossTheFirstWrap) {
  // 537213600 is the first x whose sum passes 2^31 − 1.
  ExpectSameSums(537213600 - 500, 537213600 + 3000);
}

TEST(TrialPaths, SumsAtTheTopOfTheRange) { ExpectSameSums(2147483647 - 3000, 2147483647); }

TEST(TrialPaths, SumsOfEveryRunLengthFromASquareAndFromOffIt) {
  // Runs of every length cover the partial registers and tiles of each path.
  for (std::uint32_t start : {1000u * 1000u, 1000u * 1000u + 7, 1001u * 1001u - 150}) {
    for (std::uint32_t length = 1; length <= 300; length += 1 + length / 40) {
      SCOPED_TRACE(testing::Message() << "first = " << start << ", length = " << length);
      ExpectSameSums(start, start + length - 1);
    }
  }
}

TEST(TrialPaths, SumsAroundSquaresOfLargeRoots) {
  for (std::uint32_t root : {23170u, 32768u, 46339u}) {
    ExpectSameSums(root * root - 40, root * root + 40);
  }
}

}  // namespace
