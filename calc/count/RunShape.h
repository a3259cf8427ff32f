// The shape of the runs a count is cut into and of the tiles a kernel sums them in: named once
// here, so that the wheel's grouping, the trial plan, the work model and the kernels agree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace calc {

// Below this root a run of numbers sharing a root is too short to fill the lane groups: there
// every x tries every c, in runs of consecutive numbers.
inline constexpr std::uint32_t kWheelFromRoot = 200;

// Whether numbers of this root are counted in runs of consecutive numbers, trying every c.
constexpr bool TriesEveryC(std::uint32_t root) { return root < kWheelFromRoot; }

// The runs hold up to kRunLength numbers from the root kLongRunsFromRoot on, up to
// kLongerRunLength from kLongerRunsFromRoot, kVeryLongRunLength from kVeryLongRunsFromRoot and
// kLongestRunLength from kLongestRunsFromRoot: from each of those roots on, a run of the roots
// its grouping allows a run is that long.
// The longer a run, the more members each group has in it: they fill their registers with fewer
// classes merged, so with fewer trials, and fewer of them wait in a group's last, part-filled
// tile. Below kLongRunsFromRoot, where a run of its roots is shorter, the classes are merged
// further, as for runs of kShortRunLength.
inline constexpr std::uint32_t kShortRunLength = 8192;
inline constexpr std::uint32_t kRunLength = 32768;
inline constexpr std::uint32_t kLongerRunLength = 262144;
inline constexpr std::uint32_t kVeryLongRunLength = 524288;
inline constexpr std::uint32_t kLongestRunLength = 1048576;
inline constexpr std::uint32_t kLongRunsFromRoot = 1024;
inline constexpr std::uint32_t kLongerRunsFromRoot = 4096;
inline constexpr std::uint32_t kVeryLongRunsFromRoot = 8192;
inline constexpr std::uint32_t kLongestRunsFromRoot = 16384;

// The most roots one run may span: a number whose root lies below the run's largest meets the
// c above its root masked. Below the root kLongerRunsFromRoot a run spans at most
// kFewRunRoots, as there a number tries few enough c that each masked one costs a share.
inline constexpr std::uint32_t kMaxRunRoots = 32;
inline constexpr std::uint32_t kFewRunRoots = 8;

// The widest register's lanes, which a group's last register of a run leaves partly empty, and
// the most registers a kernel sums at once for each c (a tile).
inline constexpr std::uint32_t kMaxLanes = 16;
inline constexpr int kMaxRegisters = 8;

// A run's groups are cut into pieces, for the pace, of whole tiles of the widest registers.
inline constexpr std::uint32_t kPieceStep = kMaxLanes * kMaxRegisters;

// Which grouping of the wheel's classes the numbers of a root are counted in (Wheel.h).
enum class Grouping : std::uint8_t {
  kShortRuns,
  kLongRuns,
  kLongerRuns,
  kVeryLongRuns,
  kLongestRuns
};
inline constexpr Grouping kGroupings[] = {Grouping::kShortRuns, Grouping::kLongRuns,
                                          Grouping::kLongerRuns, Grouping::kVeryLongRuns,
                                          Grouping::kLongestRuns};

// Each grouping's least root, the run length its classes are merged for and the longest run it
// allows, in the order of Grouping: the one table the choices below read. The short grouping's
// runs stay shorter than their longest by their roots' span alone.
struct GroupingShape {
  std::uint32_t firstRoot;
  std::uint32_t mergeLength;
  std::uint32_t longestRun;
  std::uint32_t runRoots;  // the most roots a run spans
};
inline constexpr GroupingShape kGroupingShapes[] = {
    {kWheelFromRoot, kShortRunLength, kRunLength, kFewRunRoots},
    {kLongRunsFromRoot, kRunLength, kRunLength, kFewRunRoots},
    {kLongerRunsFromRoot, kLongerRunLength, kLongerRunLength, kMaxRunRoots},
    {kVeryLongRunsFromRoot, kVeryLongRunLength, kVeryLongRunLength, kMaxRunRoots},
    {kLongestRunsFromRoot, kLongestRunLength, kLongestRunLength, kMaxRunRoots}};
inline constexpr std::size_t kGroupingCount = std::size(kGroupings);
static_assert(std::size(kGroupingShapes) == kGroupingCount);
static_assert([] {
  for (const GroupingShape& shape : kGroupingShapes) {
    if (shape.runRoots > kMaxRunRoots || shape.mergeLength > shape.longestRun) return false;
  }
  return true;
}());

constexpr Grouping GroupingOf(std::uint32_t root) {
  std::size_t g = std::size(kGroupingShapes) - 1;
  while (g > 0 && root < kGroupingShapes[g].firstRoot) --g;
  return kGroupings[g];
}

// The least root counted in a grouping.
constexpr std::uint32_t FirstRootOf(Grouping grouping) {
  return kGroupingShapes[static_cast<std::size_t>(grouping)].firstRoot;
}

// The run length a grouping's classes are merged for.
constexpr std::uint32_t MergeLengthOf(Grouping grouping) {
  return kGroupingShapes[static_cast<std::size_t>(grouping)].mergeLength;
}

// The most roots a run of that grouping spans.
constexpr std::uint32_t RunRootsOf(Grouping grouping) {
  return kGroupingShapes[static_cast<std::size_t>(grouping)].runRoots;
}

// The most numbers one run from that root holds.
constexpr std::uint32_t LongestRunFrom(std::uint32_t root) {
  return kGroupingShapes[static_cast<std::size_t>(GroupingOf(root))].longestRun;
}

// The least root above `root` grouped otherwise: a run ends below its square, so that every
// number of a run is grouped as its own root says.
constexpr std::uint32_t NextGroupingFrom(std::uint32_t root) {
  for (std::size_t g = 1; g < std::size(kGroupingShapes); ++g) {
    if (root < kGroupingShapes[g].firstRoot) return kGroupingShapes[g].firstRoot;
  }
  return 0xFFFFFFFFu;
}

}  // namespace calc
