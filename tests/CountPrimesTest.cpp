// The count against known values of π(N) + 1 and the divisor sums against their definition.
#include "calc/CountPrimes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

struct CountCase {
  std::int32_t N;
  std::int32_t K;
};

TEST(CountPrimes, KnownCounts) {
  const CountCase cases[] = {
      {std::numeric_limits<std::int32_t>::min(), 1},
      {-5, 1},
      {-1, 1},
      {0, 1},
      {1, 1},
      {2, 2},
      {3, 3},
      {4, 3},
      {9, 5},
      {10, 5},
      {25, 10},
      {49, 16},
      {100, 26},
      {1000, 169},
      {5782, 759},
      {10000, 1230},
      {39640, 4169},
      {100000, 9593},
  };
  for (const auto& c : cases) EXPECT_EQ(calc::CountPrimes(c.N), c.K) << "N = " << c.N;
}

TEST(DivisorSum, WorkedCases) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {2, 1}, {3, 1}, {4, 3}, {9, 4}, {12, 16}, {13, 1}, {25, 6}, {49, 8}, {2147483647, 1},
  };
  for (const auto& [x, s] : cases) EXPECT_EQ(calc::DivisorSum(x), s) << "x = " << x;
}

// The exact sum of proper divisors, in 64 bits, reduced modulo 2^32.
std::int32_t WrappedReference(std::uint32_t x) {
  std::uint64_t s = 1;
  for (std::uint64_t c = 2; c * c <= x; ++c) {
    if (x % c == 0) s += c == x / c ? c : c + x / c;
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(s));
}

TEST(DivisorSum, WrapsLikeThe64BitSumModulo2To32) {
  // 537213600 is the first x whose sum passes 2^31 − 1.
  EXPECT_LT(calc::DivisorSum(537213600), 0);
  for (std::uint32_t x : {537213600u, 735134400u, 1102701600u, 1396755360u, 2095133040u,
                          2147483646u, 2147483647u}) {
    EXPECT_EQ(calc::DivisorSum(static_cast<std::int32_t>(x)), WrappedReference(x)) << "x = " << x;
  }
  for (std::uint32_t x = 537213600; x < 537213600 + 2000; ++x) {
    ASSERT_EQ(calc::DivisorSum(static_cast<std::int32_t>(x)), WrappedReference(x)) << "x = " << x;
  }
}

}  // namespace
