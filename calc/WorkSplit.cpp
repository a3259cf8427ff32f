#include "calc/WorkSplit.h"

#include <algorithm>
#include <thread>

#include "calc/Extended.h"

#if defined(__linux__)
#include <sched.h>
#endif

namespace calc {

std::uint64_t TrialsUpTo(std::uint32_t x) {
  if (x == 0) return 0;
  // The numbers with root m fill m² … (m + 1)² − 1: 2m + 1 of them at m − 1 trials each.
  const std::uint64_t root = TruncatedRoot(x);
  const std::uint64_t m = root - 1;  // the complete runs below root² are those of 1…m
  const std::uint64_t complete = m * (m + 1) * (2 * m + 1) / 3 - m * (m + 1) / 2 - m;
  return complete + (x - root * root + 1) * (root - 1);
}

WorkSplit::WorkSplit(std::uint32_t last, std::uint64_t trialsPerChunk)
    : last_(last), trialsPerChunk_(std::max<std::uint64_t>(trialsPerChunk, 1)) {
  const std::uint64_t total = last < 2 ? 0 : TrialsUpTo(last);
  chunks_ =
      last < 2 ? 0 : std::max<std::uint64_t>(1, (total + trialsPerChunk_ - 1) / trialsPerChunk_);
}

std::uint32_t WorkSplit::FirstFrom(std::uint64_t trial) const {
  // The trials of y start at TrialsUpTo(y − 1); the first y ≥ 2 whose start is ≥ trial.
  std::uint64_t low = 2;
  std::uint64_t high = std::uint64_t{last_} + 1;
  while (low < high) {
    const std::uint64_t mid = low + (high - low) / 2;
    if (TrialsUpTo(static_cast<std::uint32_t>(mid - 1)) >= trial) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  return static_cast<std::uint32_t>(low);
}

WorkSplit::Range WorkSplit::Chunk(std::uint64_t index) const {
  const std::uint32_t first = index == 0 ? 2 : FirstFrom(index * trialsPerChunk_);
  const std::uint32_t last =
      index + 1 >= chunks_ ? last_ : FirstFrom((index + 1) * trialsPerChunk_) - 1;
  return Range{first, last};
}

unsigned AvailableCpus() {
#if defined(__linux__)
  cpu_set_t mask;
  if (sched_getaffinity(0, sizeof mask, &mask) == 0) {
    const int cpus = CPU_COUNT(&mask);
    if (cpus > 0) return static_cast<unsigned>(cpus);
  }
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace calc
