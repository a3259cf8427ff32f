// How the count is cut into chunks of about equal cost (a number costs the trials its wheel
// group makes up to ⌊√x⌋) and how many workers share them.
#pragma once

#include <cstdint>
#include <vector>

namespace calc {

// Σ (⌊√y⌋ − 1) over y in 1…x: the trial divisions the plain loop makes up to x.
std::uint64_t PlainTrialsUpTo(std::uint32_t x);

// The trials the count makes for the numbers up to `last`: each y tries the c in 2…⌊√y⌋
// that its wheel group tries.
class TrialCount {
 public:
  // Counted on up to `workers` threads.
  explicit TrialCount(std::uint32_t last, unsigned workers = 1);

  std::uint32_t Last() const { return last_; }

  // The trials of all numbers in 1…x, for x ≤ Last().
  std::uint64_t UpTo(std::uint32_t x) const;

  // The first y ≥ 2 whose trials start at or after the given trial, at most Last() + 1.
  std::uint32_t FirstFrom(std::uint64_t trial) const;

 private:
  class WithinRoot;

  // Sets beforeRoot_[m + 1] to the trials of the numbers with root m, for m in first…end − 1.
  void CountRoots(std::uint32_t first, std::uint32_t end);

  std::uint32_t last_;
  std::vector<std::uint64_t> beforeRoot_;  // [m]: the trials of 1…m² − 1
};

// How long the chunks of a count are, in trials. Each is a share of the trials still left
// where it starts, so that the workers, taking them in turn, finish within a short chunk of
// each other, and long ones come first, where their runs may fill the lane groups.
struct ChunkSizes {
  std::uint64_t shortest;
  std::uint64_t longest;
  unsigned workers;
};

// The numbers 2…last cut into chunks of the given sizes.
class WorkSplit {
 public:
  WorkSplit(TrialCount trials, const ChunkSizes& sizes);

  const TrialCount& Trials() const { return trials_; }
  std::uint64_t Chunks() const { return starts_.size(); }

  // The first and last number of a chunk; a chunk may be empty (first > last).
  struct Range {
    std::uint32_t first;
    std::uint32_t last;
  };
  Range Chunk(std::uint64_t index) const;

 private:
  TrialCount trials_;
  std::vector<std::uint64_t> starts_;  // [i]: the trials before chunk i
};

}  // namespace calc
