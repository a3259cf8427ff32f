#include "calc/count/WorkSplit.h"

#include <algorithm>
#include <utility>

namespace calc {

WorkSplit::WorkSplit(TrialCount trials, const ChunkSizes& sizes) : trials_(std::move(trials)) {
  const std::uint32_t last = trials_.Last();
  if (last < 2) return;
  const std::uint64_t total = trials_.UpTo(last);
  const std::uint64_t longest = std::max<std::uint64_t>(sizes.longest, 1);
  const std::uint64_t shortest = std::clamp<std::uint64_t>(sizes.shortest, 1, longest);
  // Half the share of each worker of what is left: what they still have to do when the last
  // long chunk is taken is shared out in ever shorter ones.
  const std::uint64_t parts = 2 * std::uint64_t{std::max(sizes.workers, 1u)};
  std::uint64_t start = 0;
  do {
    starts_.push_back(start);
    start += std::clamp((total - start) / parts, shortest, longest);
  } while (start < total);
}

WorkSplit::Range WorkSplit::Chunk(std::uint64_t index) const {
  const std::uint32_t first = index == 0 ? 2 : trials_.FirstFrom(starts_[index]);
  const std::uint32_t last =
      index + 1 >= starts_.size() ? trials_.Last() : trials_.FirstFrom(starts_[index + 1]) - 1;
  return Range{first, last};
}

}  // namespace calc
