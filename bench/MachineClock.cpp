/*
 * Estimates the clock rate by timing a chain of adds in which each needs the result of the one
 * before. MeasuredClockHz gives every thread the same barrier and its own slot for a result, and
 * the calling thread runs the chain too. The result is the mean of the threads' quickest rounds.
 */
#include "bench/MachineClock.h"

#include <algorithm>
#include <barrier>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace bench {
namespace {

// Must match the repeat count in both asm strings; a round is 64 · 2^20 = 67108864 adds, about 17
// ms at 4 GHz.
constexpr std::uint64_t kAddsPerLoop = 64;
constexpr std::uint64_t kLoops = 1 << 20;
constexpr int kRounds = 7;

#if defined(__x86_64__) || defined(__aarch64__)
// The loop's own counter and branch run beside the chain on other units; the chain sets the pace.
double ChainSeconds() {
  std::uint64_t value = 0;
  const auto start = std::chrono::steady_clock::now();
  for (std::uint64_t loop = 0; loop < kLoops; ++loop) {
#if defined(__x86_64__)
    asm volatile(".rept 64\n\taddq $1, %0\n\t.endr" : "+r"(value));
#else
    asm volatile(".rept 64\n\tadd %0, %0, #1\n\t.endr" : "+r"(value));
#endif
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double QuickestChainHz(std::barrier<>& together) {
  double quickest = 0;
  for (int round = 0; round < kRounds; ++round) {
    // Lines the chains up again before each round. Every thread must make the same number of
    // rounds, or the rest would wait here for ever.
    together.arrive_and_wait();
    const double seconds = ChainSeconds();
    if (round == 0 || seconds < quickest) quickest = seconds;
  }
  return static_cast<double>(kAddsPerLoop * kLoops) / quickest;
}
#endif

}  // namespace

double MeasuredClockHz(unsigned threads) {
#if defined(__x86_64__) || defined(__aarch64__)
  threads = std::max(threads, 1u);
  std::barrier together(static_cast<std::ptrdiff_t>(threads));
  std::vector<double> hz(threads);
  {
    // Joined at the end of this block, so every slot of hz is filled before the sum reads it.
    std::vector<std::jthread> others;
    for (unsigned t = 1; t < threads; ++t) {
      others.emplace_back([&, t] { hz[t] = QuickestChainHz(together); });
    }
    hz[0] = QuickestChainHz(together);
  }
  double sum = 0;
  for (double each : hz) sum += each;
  return sum / threads;
#else
  static_cast<void>(threads);
  return 0;
#endif
}

}  // namespace bench
