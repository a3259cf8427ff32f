// How the count is cut into chunks of about equal cost, in the work model's trials
// (WorkModel.h), and how many workers share them.
#pragma once

#include <cstdint>
#include <vector>

#include "calc/count/WorkModel.h"

namespace calc {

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
