// The count against known values of π(N) + 1, the divisor sums against their definition, and
// the progress the count publishes and its stop.
#include "calc/CountPrimes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <optional>
#include <stop_token>
#include <thread>
#include <vector>

#include "calc/count/Count.h"
#include "calc/count/KnownSums.h"
#include "calc/count/WorkSplit.h"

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

// Reads a running count's progress as a window would, checking every reading as it goes. How
// many readings it gets depends on the CPU this thread is given, so they are not counted.
class ProgressReader {
 public:
  explicit ProgressReader(const calc::Progress& progress) : progress_(progress) {}

  // One reading: the work done never passes the total, nor falls.
  void Read() {
    const std::uint64_t done = progress_.Done();
    const std::uint64_t total = progress_.Total();
    EXPECT_LE(done, total) << "reading " << readings_;
    EXPECT_GE(done, lastDone_) << "reading " << readings_;
    lastDone_ = done;
    ++readings_;
  }

 private:
  const calc::Progress& progress_;
  std::uint64_t lastDone_ = 0;
  std::uint64_t readings_ = 0;
};

TEST(CountPrimesProgress, RisesWhileCountingAndReadsOneOnlyWithTheResult) {
  for (const calc::CountSetup setup : {calc::CountSetup{calc::ChooseKernelPath()},
                                       calc::CountSetup{calc::KernelPath::kDefault, 1}}) {
    calc::Progress progress;
    ProgressReader reader(progress);
    std::optional<std::int32_t> K;
    std::atomic<bool> counted{false};
    {
      std::jthread count([&] {
        K = calc::RunCount(3000000, progress, {}, setup);
        counted = true;
      });
      // Yielding, so that on a busy machine the reader leaves the workers their CPUs.
      while (!counted) {
        reader.Read();
        std::this_thread::yield();
      }
    }
    reader.Read();
    EXPECT_EQ(K, 216817) << calc::KernelPathName(setup.path);
    // Exactly: a chunk counted twice or left out would show here.
    EXPECT_EQ(progress.Done(), progress.Total()) << calc::KernelPathName(setup.path);
    EXPECT_EQ(progress.Share(), 1.0);
    // Told as it went, not once at the end.
    EXPECT_GT(progress.Reports(), 10u) << calc::KernelPathName(setup.path);
  }
}

TEST(CountPrimesProgress, AddsUpToTheWorkModelsTotalWhereGroupsSplit) {
  // Past the root 4096, where dense groups split off their coprimes, on every CPU: the trials
  // told are those the model counts, with nothing evened out at a chunk's end.
  calc::Progress progress;
  EXPECT_EQ(calc::RunCount(20000000, progress, {}, calc::CountSetup{calc::ChooseKernelPath()}),
            1270608);
  EXPECT_EQ(progress.Done(), progress.Total());
  EXPECT_EQ(progress.Total(), calc::TrialCount(20000000).UpTo(20000000) + 1);
}

TEST(CountPrimesProgress, AStopWithinAChunkEndsItBeforeTheChunkEnds) {
  // One worker takes the chunks in order, each some 10^8 trials; the stop comes soon after the
  // first trials are told, and must be seen within the first chunk, which would otherwise end
  // and count its rest. Should this thread come too late for that, it tries again.
  const calc::CountSetup setup{calc::KernelPath::kDefault, 1};
  const std::uint64_t chunk =
      calc::ChunkSizesFor(calc::TrialCount(2147483647), setup.workers).longest;
  int tries = 0;
  for (bool judged = false; !judged && tries < 5; ++tries) {
    calc::Progress progress;
    std::stop_source source;
    std::optional<std::int32_t> K;
    std::uint64_t doneAtStop = 0;
    {
      std::jthread count(
          [&] { K = calc::RunCount(2147483647, progress, source.get_token(), setup); });
      while (progress.Done() == 0) std::this_thread::yield();
      source.request_stop();
      doneAtStop = progress.Done();
    }
    EXPECT_FALSE(K.has_value());
    if (doneAtStop >= chunk / 2) continue;
    judged = true;
    EXPECT_LT(progress.Done(), chunk) << "told " << doneAtStop << " at the stop";
    EXPECT_LT(progress.Share(), 1.0);
  }
  EXPECT_LT(tries, 5) << "the stop never came within the first half of the first chunk";
}

TEST(CountPrimesProgress, AStopRequestedBeforehandGivesNoResultAndNoProgress) {
  std::stop_source source;
  source.request_stop();
  for (std::int32_t N : {-3, 1, 10, 100000, 2147483647}) {
    calc::Progress progress;
    EXPECT_EQ(calc::CountPrimes(N, progress, source.get_token()), std::nullopt) << "N = " << N;
    EXPECT_EQ(progress.Total(), 0u) << "N = " << N;
    EXPECT_EQ(progress.Share(), 0.0) << "N = " << N;
  }
}

TEST(CountPrimesProgress, ASmallCountStillEndsAtOne) {
  for (const CountCase& c :
       {CountCase{-3, 1}, CountCase{0, 1}, CountCase{1, 1}, CountCase{2, 2}, CountCase{100, 26}}) {
    calc::Progress progress;
    EXPECT_EQ(progress.Share(), 0.0);
    EXPECT_EQ(calc::CountPrimes(c.N, progress, {}), c.K) << "N = " << c.N;
    EXPECT_EQ(progress.Share(), 1.0) << "N = " << c.N;
  }
}

}  // namespace
