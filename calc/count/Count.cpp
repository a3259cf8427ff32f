#include "calc/count/Count.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>

#include "calc/count/CountPlan.h"
#include "calc/count/CountRange.h"
#include "calc/count/RunShape.h"

namespace calc {
namespace {

// Below this many trials, starting threads costs more than it saves.
constexpr std::uint64_t kTrialsForThreads = std::uint64_t{1} << 22;

// Chunks are allowed the longest run of the largest numbers, so that the lane groups of their
// runs mostly fill their registers. The stop is asked and progress told within a chunk, so a
// long chunk holds up neither.
constexpr std::uint32_t kNumbersPerChunk = kLongestRunLength;

}  // namespace

ChunkSizes ChunkSizesFor(const TrialCount& trials, unsigned workers) {
  const std::uint32_t last = trials.Last();
  const std::uint64_t total = trials.UpTo(last);
  const std::uint64_t ofTheLargest =
      last > kNumbersPerChunk ? total - trials.UpTo(last - kNumbersPerChunk) : total;
  // Each chunk costs the work model a few microseconds and cuts the runs at its ends.
  constexpr std::uint64_t kShortest = std::uint64_t{1} << 20;
  const std::uint64_t longest = std::max(ofTheLargest, kShortest);
  const std::uint64_t shortest = workers == 1 ? longest : total / (std::uint64_t{workers} * 64);
  return ChunkSizes{std::clamp(shortest, kShortest, longest), longest, workers};
}

namespace {

// The chunks of one count, taken in turn by whichever worker is free.
class ChunkQueue {
 public:
  ChunkQueue(const DivisorSumRange& range, const WorkSplit& split, Progress& progress,
             std::stop_token stop)
      : range_(range), split_(split), progress_(progress), stop_(std::move(stop)) {}

  void Work() {
    while (!stop_.stop_requested()) {
      const std::uint64_t index = next_.fetch_add(1, std::memory_order_relaxed);
      if (index >= split_.Chunks()) return;
      if (!CountChunk(index)) return;
      chunksDone_.fetch_add(1, std::memory_order_release);
    }
  }

  // K, once every chunk is counted.
  std::optional<std::int32_t> Result() const {
    if (chunksDone_.load(std::memory_order_acquire) != split_.Chunks()) return std::nullopt;
    return static_cast<std::int32_t>(1 + ones_.load(std::memory_order_relaxed));
  }

 private:
  // Progress within the chunk, from the trials the range's pace is told of: by the chunk's end
  // the work model's trials of it (RangePace).
  bool CountChunk(std::uint64_t index) {
    const auto [first, last] = split_.Chunk(index);
    if (first > last) return true;
    const std::optional<std::uint32_t> ones =
        range_.CountOnes(first, last, [&](std::uint64_t made) {
          progress_.Add(made);
          return !stop_.stop_requested();
        });
    if (!ones) return false;
    ones_.fetch_add(*ones, std::memory_order_relaxed);
    return true;
  }

  const DivisorSumRange& range_;
  const WorkSplit& split_;
  Progress& progress_;
  std::stop_token stop_;
  std::atomic<std::uint64_t> next_{0};
  std::atomic<std::uint64_t> chunksDone_{0};
  std::atomic<std::uint32_t> ones_{0};
};

}  // namespace

std::optional<std::int32_t> RunCount(std::int32_t N, Progress& progress, std::stop_token stop,
                                     const CountSetup& setup) {
  if (stop.stop_requested()) return std::nullopt;
  if (N < 2) {
    progress.Begin(0);
    progress.Finish();
    return 1;
  }
  const auto last = static_cast<std::uint32_t>(N);
  // One set of threads for the plan, the work model and the chunks, started where a step first
  // has work enough for them.
  Workers workers(setup.workers);
  auto plan = std::make_shared<const CountPlan>(last, workers);
  TrialCount trials(plan, workers);
  // Preparing the largest counts takes an unoptimized build a second.
  if (stop.stop_requested()) return std::nullopt;
  const std::uint64_t total = trials.UpTo(last);
  progress.Begin(total);
  const unsigned chunkWorkers = total < kTrialsForThreads ? 1 : workers.Most();
  const DivisorSumRange range(std::move(plan), KernelFor(setup.path));
  const ChunkSizes sizes = ChunkSizesFor(trials, chunkWorkers);
  const WorkSplit split(std::move(trials), sizes);
  ChunkQueue queue(range, split, progress, std::move(stop));
  workers.Run(chunkWorkers, [&queue] { queue.Work(); });
  const std::optional<std::int32_t> K = queue.Result();
  if (K) progress.Finish();
  return K;
}

}  // namespace calc
