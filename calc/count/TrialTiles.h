// How a vector kernel walks a group's members: tiles of up to kMaxRegisters registers of
// kLanes numbers, each tile summed by the function made for its number of registers, so that
// each c's constants serve the whole tile.
#pragma once

#include <cstdint>

#include "calc/count/KernelIntrinsics.h"
#include "calc/count/TrialKernel.h"

namespace calc {
// The native and the emulated build of a kernel file each keep their own instances of these
// templates, so that the linker cannot hand one build's code to the other.
inline namespace VORDALIN_KERNEL_BUILD {

// Sums one tile into `sums`, a whole tile long, from its numbers `lanes`.
using TileSum = void (*)(const TrialList& trials, const TileTrials& tileTrials,
                         const std::uint32_t* lanes, std::uint32_t* sums);

// tiles[k] sums k + 1 registers' worth of numbers.
template <std::uint32_t kLanes, int kMaxRegisters>
inline void SumInTiles(const TileSum (&tiles)[kMaxRegisters], const TrialList& trials,
                       const ClassRun& run, std::uint32_t* sums) {
  static_assert(kLanes <= kMaxLanes && kLanes % 8 == 0);
  constexpr std::uint32_t kTileLength = kMaxRegisters * kLanes;
  for (std::uint32_t done = 0; done < run.count; done += kTileLength) {
    const std::uint32_t length = run.count - done < kTileLength ? run.count - done : kTileLength;
    const TileTrials tileTrials = TrialsOfMembers(trials, run, done, done + length - 1);
    const TileSum sumTile = tiles[(length - 1) / kLanes];
    if (length == kTileLength) {
      sumTile(trials, tileTrials, run.x + done, sums + done);
      continue;
    }
    // Lanes past the end belong to numbers outside the run: computed, never stored.
    alignas(64) std::uint32_t tile[kTileLength];
    sumTile(trials, tileTrials, run.x + done, tile);
    for (std::uint32_t i = 0; i < length; ++i) sums[done + i] = tile[i];
  }
}

}  // namespace VORDALIN_KERNEL_BUILD
}  // namespace calc
