// The shape of the runs a count is cut into and of the tiles a kernel sums them in: named once
// here, so that the wheel's grouping, the trial plan, the work model and the kernels agree.
#pragma once

#include <cstdint>

namespace calc {

// Below this root a run of numbers sharing a root is too short to fill the lane groups: there
// every x tries every c, in runs of consecutive numbers.
inline constexpr std::uint32_t kWheelFromRoot = 200;

// The runs hold up to kRunLength numbers from the root kLongRunsFromRoot on. Below it, where a
// run of kMaxRunRoots roots is shorter, the classes are merged further, as for runs of
// kShortRunLength.
inline constexpr std::uint32_t kRunLength = 32768;
inline constexpr std::uint32_t kShortRunLength = 8192;
inline constexpr std::uint32_t kLongRunsFromRoot = 1024;

// The most roots one run may span: a number whose root lies below the run's largest meets the
// c above its root masked, and few such trials stay cheap.
inline constexpr std::uint32_t kMaxRunRoots = 8;

// The widest register's lanes, which a group's last register of a run leaves partly empty, and
// the most registers a kernel sums at once for each c (a tile).
inline constexpr std::uint32_t kMaxLanes = 16;
inline constexpr int kMaxRegisters = 8;

// A run's groups are cut into pieces, for the pace, of whole tiles of the widest registers.
inline constexpr std::uint32_t kPieceStep = kMaxLanes * kMaxRegisters;

// Which grouping of the wheel's classes the numbers of a root are counted in (Wheel.h).
enum class Grouping : std::uint8_t { kShortRuns, kLongRuns };
inline constexpr Grouping kGroupings[] = {Grouping::kShortRuns, Grouping::kLongRuns};

constexpr Grouping GroupingOf(std::uint32_t root) {
  return root >= kLongRunsFromRoot ? Grouping::kLongRuns : Grouping::kShortRuns;
}

}  // namespace calc
