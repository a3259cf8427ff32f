// The whole range, 2 … 2147483647: one path's divisor sums against an additive divisor sieve
// that shares nothing with trial division, and the full count, timed. The fastest path, or the
// one VORDALIN_FULL_RANGE_PATH names as the tests do (Avx512Emulated, say). Minutes on every
// core; labelled slow.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "calc/count/Count.h"
#include "calc/count/CountRange.h"
#include "calc/count/Cpus.h"
#include "calc/count/KnownSums.h"
#include "tests/KernelPathTest.h"

namespace {

constexpr std::uint32_t kTop = 2147483647;
constexpr std::uint32_t kSegment = 1u << 18;

// The proper-divisor sums of first … last by adding each pair c, m / c (c ≤ √m) into every
// multiple m of c from c² on; a square's root is added once. Wraps like the count's sum.
void SieveSums(std::uint32_t first, std::uint32_t last, std::vector<std::uint32_t>& sums) {
  sums.assign(last - first + 1, 1);
  for (std::uint64_t c = 2; c * c <= last; ++c) {
    std::uint64_t j = std::max<std::uint64_t>(c, (first + c - 1) / c);
    for (std::uint64_t m = c * j; m <= last; m += c, ++j) {
      sums[m - first] += static_cast<std::uint32_t>(j == c ? c : c + j);
    }
  }
}

std::optional<calc::KernelPath> PathToCheck() {
  const char* name = std::getenv("VORDALIN_FULL_RANGE_PATH");
  if (name == nullptr || *name == '\0') return calc::ChooseKernelPath();
  for (calc::KernelPath path : calc::AllKernelPaths()) {
    if (calc::KernelPathId(path) == name && calc::IsSupported(path)) return path;
  }
  return std::nullopt;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(FullRange, EveryDivisorSumMatchesTheSieve) {
  const std::optional<calc::KernelPath> chosen = PathToCheck();
  ASSERT_TRUE(chosen) << "VORDALIN_FULL_RANGE_PATH names no path this host supports";
  const calc::KernelPath path = *chosen;
  const calc::DivisorSumRange range(path, kTop);
  const std::uint64_t segments = (std::uint64_t{kTop} - 2) / kSegment + 1;
  std::atomic<std::uint64_t> next{0};
  std::atomic<std::uint64_t> mismatches{0};
  std::atomic<std::uint64_t> ones{0};
  std::mutex firstMismatchGuard;
  std::uint64_t firstMismatch = ~std::uint64_t{0};

  const auto start = std::chrono::steady_clock::now();
  {
    std::vector<std::jthread> workers;
    for (unsigned w = 0; w < calc::AvailableCpus(); ++w) {
      workers.emplace_back([&] {
        std::vector<std::uint32_t> sieved;
        for (std::uint64_t s = next++; s < segments; s = next++) {
          const auto first = static_cast<std::uint32_t>(2 + s * kSegment);
          const auto last = static_cast<std::uint32_t>(
              std::min<std::uint64_t>(kTop, std::uint64_t{first} + kSegment - 1));
          SieveSums(first, last, sieved);
          const std::vector<std::int32_t> sums = range.Sums(first, last);
          for (std::uint32_t i = 0; i < sums.size(); ++i) {
            ones += sieved[i] == 1;
            if (static_cast<std::uint32_t>(sums[i]) == sieved[i]) continue;
            ++mismatches;
            std::lock_guard lock(firstMismatchGuard);
            firstMismatch = std::min<std::uint64_t>(firstMismatch, first + i);
          }
        }
      });
    }
  }
  std::printf("%s path: every sum of 2 ... %u checked in %.1f s\n",
              std::string(calc::KernelPathName(path)).c_str(), kTop, SecondsSince(start));
  EXPECT_EQ(mismatches.load(), 0u) << "first at x = " << firstMismatch;
  // No composite reaches a sum of exactly 1 through the wrap: the ones are the primes.
  EXPECT_EQ(ones.load(), 105097565u);
}

TEST(FullRange, CountUpToTheLargestN) {
  const std::optional<calc::KernelPath> chosen = PathToCheck();
  ASSERT_TRUE(chosen) << "VORDALIN_FULL_RANGE_PATH names no path this host supports";
  const calc::CountSetup setup{*chosen};
  const auto start = std::chrono::steady_clock::now();
  calc::Progress unread;
  EXPECT_EQ(calc::RunCount(2147483647, unread, {}, setup), 105097566);
  const double seconds = SecondsSince(start);
  std::printf("CountPrimes(2147483647) on %u CPUs, %s path: %.1f s\n", setup.workers,
              std::string(calc::KernelPathName(setup.path)).c_str(), seconds);
  RecordProperty("seconds", std::to_string(seconds));
}

}  // namespace
