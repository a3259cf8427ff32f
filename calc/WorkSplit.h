// How the count is cut into chunks of about equal cost (a number costs ⌊√x⌋ − 1 trial
// divisions) and how many workers share them.
#pragma once

#include <cstdint>

namespace calc {

// Σ (⌊√y⌋ − 1) over y in 1…x: the trial divisions of all numbers up to x.
std::uint64_t TrialsUpTo(std::uint32_t x);

// The numbers 2…last cut into chunks of about `trialsPerChunk` trial divisions each.
class WorkSplit {
 public:
  WorkSplit(std::uint32_t last, std::uint64_t trialsPerChunk);

  std::uint64_t Chunks() const { return chunks_; }

  // The first and last number of a chunk; a chunk may be empty (first > last).
  struct Range {
    std::uint32_t first;
    std::uint32_t last;
  };
  Range Chunk(std::uint64_t index) const;

 private:
  // The first number whose trials start at or after the given trial.
  std::uint32_t FirstFrom(std::uint64_t trial) const;

  std::uint32_t last_;
  std::uint64_t trialsPerChunk_;
  std::uint64_t chunks_;
};

// The CPUs this process may run on (its affinity mask), at least 1.
unsigned AvailableCpus();

}  // namespace calc
