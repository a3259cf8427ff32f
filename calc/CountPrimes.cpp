#include "calc/CountPrimes.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "calc/CountRange.h"
#include "calc/Extended.h"
#include "calc/WorkSplit.h"

namespace calc {

std::int32_t DivisorSum(std::int32_t x) {
  const auto ux = static_cast<std::uint32_t>(x);
  const std::uint32_t r = TruncatedRoot(ux);
  std::uint32_t s = 1;  // unsigned, so the sum wraps modulo 2^32 by definition
  for (std::uint32_t c = 2; c <= r; ++c) {
    if (ux % c == 0) s += c + ux / c;
  }
  if (r * r == ux) s -= r;
  return static_cast<std::int32_t>(s);
}

std::int32_t PlainCountOnes(std::int32_t first, std::int32_t last) {
  std::int32_t ones = 0;
  std::int32_t x = first;
  // Counting the rounds down lets last = 2147483647 finish without x overflowing: x moves on
  // only while a round is left.
  for (auto rounds = static_cast<std::uint32_t>(last - first) + 1; rounds > 0; --rounds) {
    if (DivisorSum(x) == 1) ++ones;
    if (rounds > 1) ++x;
  }
  return ones;
}

std::int32_t PlainCountPrimes(std::int32_t N) {
  std::int32_t K = 1;
  if (N < 2) return K;
  return K + PlainCountOnes(2, N);
}

namespace {

using Clock = std::chrono::steady_clock;
// Well inside the 20 … 100 ms the window wants, so a late wake-up still arrives in time.
constexpr auto kReportEvery = std::chrono::milliseconds(40);
constexpr auto kReportGap = std::chrono::milliseconds(20);

// Below this many trials, starting threads costs more than it saves.
constexpr std::uint64_t kTrialsForThreads = std::uint64_t{1} << 22;

// Chunks are allowed this many of the largest numbers, so that the lane groups of their runs
// mostly fill their registers where the balance of the workers lets chunks be that long. The
// stop is asked and progress told within a chunk, so a long chunk holds up neither.
constexpr std::uint32_t kNumbersPerChunk = 16384;

// Chunks many enough per worker that all finish within a chunk of each other.
std::uint64_t TrialsPerChunk(const TrialCount& trials, unsigned workers) {
  const std::uint32_t last = trials.Last();
  const std::uint64_t total = trials.UpTo(last);
  const std::uint64_t ofTheLargest =
      last > kNumbersPerChunk ? total - trials.UpTo(last - kNumbersPerChunk) : total;
  constexpr std::uint64_t kShortest = std::uint64_t{1} << 16;
  return std::clamp<std::uint64_t>(total / (std::uint64_t{workers} * 64), kShortest,
                                   std::max(ofTheLargest, kShortest));
}

// The chunks of one count, taken in turn by whichever worker is free.
class ChunkQueue {
 public:
  ChunkQueue(const DivisorSumRange& range, const WorkSplit& split, std::stop_token stop)
      : range_(range), split_(split), stop_(std::move(stop)) {}

  void Work(const std::stop_token& own) {
    while (!own.stop_requested() && !stop_.stop_requested()) {
      const std::uint64_t index = next_.fetch_add(1, std::memory_order_relaxed);
      if (index >= split_.Chunks()) return;
      const auto [first, last] = split_.Chunk(index);
      if (first <= last) {
        // Progress within the chunk, from the trials pace is told of; the rest at its end.
        std::uint64_t told = 0;
        const std::optional<std::uint32_t> ones =
            range_.CountOnes(first, last, [&](std::uint64_t made) {
              told += made;
              trialsDone_.fetch_add(made, std::memory_order_relaxed);
              return !own.stop_requested() && !stop_.stop_requested();
            });
        if (!ones) return;
        ones_.fetch_add(*ones, std::memory_order_relaxed);
        const TrialCount& trials = split_.Trials();
        trialsDone_.fetch_add(trials.UpTo(last) - trials.UpTo(first - 1) - told,
                              std::memory_order_relaxed);
      }
      chunksDone_.fetch_add(1, std::memory_order_release);
    }
  }

  std::uint64_t TrialsDone() const { return trialsDone_.load(std::memory_order_relaxed); }

  // K, once every chunk is counted.
  std::optional<std::int32_t> Result() const {
    if (chunksDone_.load(std::memory_order_acquire) != split_.Chunks()) return std::nullopt;
    return static_cast<std::int32_t>(1 + ones_.load(std::memory_order_relaxed));
  }

 private:
  const DivisorSumRange& range_;
  const WorkSplit& split_;
  std::stop_token stop_;
  std::atomic<std::uint64_t> next_{0};
  std::atomic<std::uint64_t> chunksDone_{0};
  std::atomic<std::uint64_t> trialsDone_{0};
  std::atomic<std::uint32_t> ones_{0};
};

// Runs the queue on `workers` threads started here, so that they inherit this thread's
// priority, and reports progress from this thread, from 0 before they start, until they
// finish or a stop comes.
void RunWorkers(ChunkQueue& queue, unsigned workers, std::uint64_t totalTrials,
                const ProgressCallback& progress, const std::stop_token& stop) {
  Clock::time_point lastReport{};
  if (progress) {
    progress(0.0);
    lastReport = Clock::now();
  }

  std::mutex mutex;
  std::condition_variable_any finished;
  unsigned running = 0;
  std::vector<std::jthread> threads;
  threads.reserve(workers);
  for (unsigned i = 0; i < workers; ++i) {
    {
      std::lock_guard lock(mutex);
      ++running;
    }
    try {
      threads.emplace_back([&](std::stop_token own) {
        queue.Work(own);
        std::lock_guard lock(mutex);
        --running;
        finished.notify_all();
      });
    } catch (const std::system_error&) {
      // Out of threads: the ones already running share the work.
      std::lock_guard lock(mutex);
      --running;
      break;
    }
  }
  if (threads.empty()) {
    queue.Work(stop);
    return;
  }

  const auto done = [&] { return running == 0; };
  std::unique_lock lock(mutex);
  // On a stop, the threads' destructors stop and join them.
  if (!progress) {
    finished.wait(lock, stop, done);
    return;
  }
  while (!finished.wait_until(lock, stop, lastReport + kReportEvery, done)) {
    if (stop.stop_requested()) return;
    lock.unlock();
    progress(static_cast<double>(queue.TrialsDone()) / static_cast<double>(totalTrials));
    lastReport = Clock::now();
    lock.lock();
  }
  lock.unlock();
  std::this_thread::sleep_until(lastReport + kReportGap);
}

}  // namespace

std::optional<std::int32_t> CountPrimes(std::int32_t N, const ProgressCallback& progress,
                                        std::stop_token stop, const CountSetup& setup) {
  if (stop.stop_requested()) return std::nullopt;
  std::optional<std::int32_t> K = 1;
  if (N >= 2) {
    const auto last = static_cast<std::uint32_t>(N);
    TrialCount trials(last);
    const std::uint64_t total = trials.UpTo(last);
    const unsigned workers = std::max(1u, setup.workers);
    const DivisorSumRange range(setup.path, last);
    const std::uint64_t trialsPerChunk = TrialsPerChunk(trials, workers);
    const WorkSplit split(std::move(trials), trialsPerChunk);
    ChunkQueue queue(range, split, stop);
    if (total < kTrialsForThreads) {
      queue.Work(stop);
    } else {
      RunWorkers(queue, workers, total, progress, stop);
    }
    K = queue.Result();
  }
  if (K && progress) progress(1.0);
  return K;
}

std::optional<std::int32_t> CountPrimes(std::int32_t N, const ProgressCallback& progress,
                                        std::stop_token stop) {
  return CountPrimes(N, progress, std::move(stop), CountSetup{});
}

std::int32_t CountPrimes(std::int32_t N) { return *CountPrimes(N, {}, {}); }

}  // namespace calc
