// The count against known values of π(N) + 1, the divisor sums against their definition, and
// the progress and stop of the reporting count.
#include "calc/CountPrimes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <stop_token>
#include <thread>
#include <vector>

#include "calc/CountRange.h"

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
      {1000000, 78499},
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
  for (std::uint32_t x :
       {537213600u, 735134400u, 1102701600u, 1396755360u, 2095133040u, 2147483646u, 2147483647u}) {
    EXPECT_EQ(calc::DivisorSum(static_cast<std::int32_t>(x)), WrappedReference(x)) << "x = " << x;
  }
  for (std::uint32_t x = 537213600; x < 537213600 + 2000; ++x) {
    ASSERT_EQ(calc::DivisorSum(static_cast<std::int32_t>(x)), WrappedReference(x)) << "x = " << x;
  }
}

// The count reports every 40 ms and sees a stop within a millisecond; these bounds leave room
// for a loaded machine and the sanitizers (two cores each shared with two busy loops held a
// sanitized report back 0.9 s), yet still catch a count that stops reporting or ignores a stop,
// which would take minutes here.
constexpr auto kLongestGap = std::chrono::seconds(3);
constexpr auto kShortestGap = std::chrono::milliseconds(20);

// What the count's caller sees of its progress reports.
struct Report {
  double fraction;
  std::chrono::steady_clock::time_point when;
  std::thread::id thread;
};

TEST(CountPrimesProgress, RisesFromTheCallingThreadAndEndsAtExactlyOne) {
  std::vector<Report> reports;
  const auto K = calc::CountPrimes(
      5000000,
      [&](double fraction) {
        reports.push_back({fraction, std::chrono::steady_clock::now(), std::this_thread::get_id()});
      },
      {});
  ASSERT_EQ(K, 348514);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().fraction, 1.0);
  for (std::size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].thread, std::this_thread::get_id());
    EXPECT_GE(reports[i].fraction, 0.0);
    if (i > 0) {
      EXPECT_GE(reports[i].fraction, reports[i - 1].fraction) << "report " << i;
      EXPECT_GE(reports[i].when - reports[i - 1].when, kShortestGap);
    }
  }
}

TEST(CountPrimesProgress, ComesRegularlyAndAStopEndsItPromptly) {
  std::stop_source source;
  std::vector<Report> reports;
  std::chrono::steady_clock::time_point stopAt;
  const auto start = std::chrono::steady_clock::now();
  const auto K = calc::CountPrimes(
      2147483647,
      [&](double fraction) {
        reports.push_back({fraction, std::chrono::steady_clock::now(), std::this_thread::get_id()});
        if (reports.size() == 6) {
          stopAt = std::chrono::steady_clock::now();
          source.request_stop();
        }
      },
      source.get_token());
  const auto returned = std::chrono::steady_clock::now();
  EXPECT_FALSE(K.has_value());
  ASSERT_EQ(reports.size(), 6u);
  EXPECT_LE(reports.front().when - start, kLongestGap);
  for (std::size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].thread, std::this_thread::get_id());
    EXPECT_LT(reports[i].fraction, 1.0);
    if (i > 0) {
      EXPECT_GE(reports[i].fraction, reports[i - 1].fraction) << "report " << i;
      EXPECT_GE(reports[i].when - reports[i - 1].when, kShortestGap);
      EXPECT_LE(reports[i].when - reports[i - 1].when, kLongestGap);
    }
  }
  EXPECT_GT(reports.back().fraction, 0.0);
  EXPECT_LE(returned - stopAt, kLongestGap);
}

TEST(CountPrimesProgress, AStopFromAnotherThreadGivesNoResultPromptly) {
  for (const calc::CountSetup setup :
       {calc::CountSetup{}, calc::CountSetup{calc::TrialPath::kDefault, 1}}) {
    std::stop_source source;
    std::chrono::steady_clock::time_point stopAt;
    std::jthread stopper([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      stopAt = std::chrono::steady_clock::now();
      source.request_stop();
    });
    bool reachedOne = false;
    const auto K = calc::CountPrimes(
        2147483647, [&](double f) { reachedOne |= f == 1.0; }, source.get_token(), setup);
    const auto returned = std::chrono::steady_clock::now();
    stopper.join();
    EXPECT_FALSE(K.has_value()) << calc::TrialPathName(setup.path);
    EXPECT_FALSE(reachedOne);
    EXPECT_LE(returned - stopAt, kLongestGap) << calc::TrialPathName(setup.path);
  }
}

TEST(CountPrimesProgress, AStopRequestedBeforehandGivesNoResultAndNoReport) {
  std::stop_source source;
  source.request_stop();
  for (std::int32_t N : {-3, 1, 10, 100000, 2147483647}) {
    int reports = 0;
    EXPECT_EQ(calc::CountPrimes(
                  N, [&](double) { ++reports; }, source.get_token()),
              std::nullopt)
        << "N = " << N;
    EXPECT_EQ(reports, 0) << "N = " << N;
  }
}

TEST(CountPrimesProgress, ASmallCountStillEndsAtOne) {
  for (const CountCase& c :
       {CountCase{-3, 1}, CountCase{0, 1}, CountCase{1, 1}, CountCase{2, 2}, CountCase{100, 26}}) {
    std::vector<double> fractions;
    EXPECT_EQ(calc::CountPrimes(c.N, [&](double f) { fractions.push_back(f); }, {}), c.K)
        << "N = " << c.N;
    EXPECT_EQ(fractions, std::vector<double>{1.0}) << "N = " << c.N;
  }
}

}  // namespace
