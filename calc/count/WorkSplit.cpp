#include "calc/count/WorkSplit.h"

#include <algorithm>
#include <array>
#include <utility>

#include "calc/Extended.h"
#include "calc/count/TrialPlan.h"

namespace calc {
namespace {

using TriedPerClass = std::array<std::uint32_t, kWheelClasses>;

// The trials of first…last, numbers that share one root, given what each class tries there.
std::uint64_t TrialsIn(std::uint32_t first, std::uint32_t last, const TriedPerClass& tried) {
  std::uint64_t trials = 0;
  for (std::uint32_t wheelClass = 0; wheelClass < kWheelClasses; ++wheelClass) {
    trials += std::uint64_t{MembersIn(wheelClass, first, last)} * tried[wheelClass];
  }
  return trials;
}

TriedPerClass TriedPerClassUpTo(std::uint32_t root) {
  TriedPerClass tried;
  for (std::uint32_t wheelClass = 0; wheelClass < kWheelClasses; ++wheelClass) {
    tried[wheelClass] = static_cast<std::uint32_t>(TrialsUpTo(wheelClass, root).Total());
  }
  return tried;
}

}  // namespace

std::uint64_t PlainTrialsUpTo(std::uint32_t x) {
  if (x == 0) return 0;
  // The numbers with root m fill m² … (m + 1)² − 1: 2m + 1 of them at m − 1 trials each.
  const std::uint64_t root = TruncatedRoot(x);
  const std::uint64_t m = root - 1;  // the complete runs below root² are those of 1…m
  const std::uint64_t complete = m * (m + 1) * (2 * m + 1) / 3 - m * (m + 1) / 2 - m;
  return complete + (x - root * root + 1) * (root - 1);
}

TrialCount::TrialCount(std::uint32_t last) : last_(last) {
  const std::uint32_t maxRoot = TruncatedRoot(last);
  beforeRoot_.assign(std::max<std::uint32_t>(maxRoot, 1) + 1, 0);
  TriedPerClass tried{};
  for (std::uint32_t m = 1; m < maxRoot; ++m) {
    if (m == 1 || TriesEveryC(m - 1) != TriesEveryC(m)) {
      tried = TriedPerClassUpTo(m);
    } else {
      // Raised by one c at a time: the same counts as TriedPerClassUpTo(m), at less cost.
      for (std::uint32_t wheelClass = 0; wheelClass < kWheelClasses; ++wheelClass) {
        tried[wheelClass] += Tries(wheelClass, m, m);
      }
    }
    beforeRoot_[m + 1] = beforeRoot_[m] + TrialsIn(m * m, (m + 1) * (m + 1) - 1, tried);
  }
}

std::uint64_t TrialCount::UpTo(std::uint32_t x) const {
  if (x == 0) return 0;
  const std::uint32_t root = TruncatedRoot(x);
  return beforeRoot_[root] + TrialsIn(root * root, x, TriedPerClassUpTo(root));
}

std::uint32_t TrialCount::FirstFrom(std::uint64_t trial) const {
  // The trials of y start at UpTo(y − 1): the first z = y − 1 ≥ 1 with UpTo(z) ≥ trial.
  if (trial == 0 || last_ < 2) return 2;
  // z lies in the run of the last root m whose run starts below the trial.
  const auto after = std::lower_bound(beforeRoot_.begin() + 1, beforeRoot_.end(), trial);
  const auto m = static_cast<std::uint32_t>(after - beforeRoot_.begin() - 1);
  const std::uint64_t within = trial - beforeRoot_[m];
  const TriedPerClass tried = TriedPerClassUpTo(m);
  std::uint64_t low = std::uint64_t{m} * m;
  std::uint64_t high = std::min<std::uint64_t>(last_, (std::uint64_t{m} + 1) * (m + 1) - 1) + 1;
  while (low < high) {
    const std::uint64_t mid = low + (high - low) / 2;
    if (TrialsIn(m * m, static_cast<std::uint32_t>(mid), tried) >= within) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(low, last_) + 1);
}

WorkSplit::WorkSplit(TrialCount trials, std::uint64_t trialsPerChunk)
    : trials_(std::move(trials)), trialsPerChunk_(std::max<std::uint64_t>(trialsPerChunk, 1)) {
  const std::uint32_t last = trials_.Last();
  const std::uint64_t total = last < 2 ? 0 : trials_.UpTo(last);
  chunks_ =
      last < 2 ? 0 : std::max<std::uint64_t>(1, (total + trialsPerChunk_ - 1) / trialsPerChunk_);
}

WorkSplit::Range WorkSplit::Chunk(std::uint64_t index) const {
  const std::uint32_t first = index == 0 ? 2 : trials_.FirstFrom(index * trialsPerChunk_);
  const std::uint32_t last =
      index + 1 >= chunks_ ? trials_.Last() : trials_.FirstFrom((index + 1) * trialsPerChunk_) - 1;
  return Range{first, last};
}

}  // namespace calc
