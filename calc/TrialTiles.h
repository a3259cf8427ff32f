// How a vector kernel walks a run: tiles of up to kMaxRegisters registers of kLanes
// consecutive numbers, each tile summed by the function made for its number of registers.
#pragma once

#include <cstdint>

#include "calc/TrialDivisor.h"

namespace calc {

// Sums one tile of numbers from `first` into `sums`, a whole tile long.
using TileSum = void (*)(const TrialDivisor* divisors, std::uint32_t root, std::uint32_t first,
                         std::uint32_t* sums);

// tiles[k] sums k + 1 registers' worth of numbers.
template <std::uint32_t kLanes, int kMaxRegisters>
inline void SumInTiles(const TileSum (&tiles)[kMaxRegisters], const TrialDivisor* divisors,
                       std::uint32_t root, std::uint32_t first, std::uint32_t count,
                       std::uint32_t* sums) {
  constexpr std::uint32_t kTileLength = kMaxRegisters * kLanes;
  for (std::uint32_t done = 0; done < count; done += kTileLength) {
    const std::uint32_t length = count - done < kTileLength ? count - done : kTileLength;
    // Lanes past the end belong to numbers outside the run: computed, never stored.
    alignas(64) std::uint32_t tile[kTileLength];
    tiles[(length - 1) / kLanes](divisors, root, first + done, tile);
    for (std::uint32_t i = 0; i < length; ++i) sums[done + i] = tile[i];
  }
}

}  // namespace calc
