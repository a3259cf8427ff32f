// The one loop of every kernel: a group's members walked in tiles of a few registers of
// 32-bit lanes, each c's constants serving the whole tile, the c tried set after set of rows and
// kind after kind (TrialPlan.h). A kernel file supplies only its instruction set's primitives, as a
// struct Isa:
//   Vector, a register; Tally, what a tile keeps besides its sums;
//   Load(lanes), One(), ShiftRight<k>(v), Store(sums, v, tally);
//   Try<kRegisters, kRotated, kMasked, kShift>(d, from, n, x, sum, tally): the trial of one c
//   on the registers n (x, or x >> kShift for a shifted trial, with d's constants and
//   ShiftedOffset); kMasked: only the lanes with from ≤ x take it.
// Include the kernel's intrinsics (KernelBuild.h) first.
#pragma once

#include <cstdint>

#include "calc/count/KernelBuild.h"
#include "calc/count/TrialKernel.h"

namespace calc {
// The native and the emulated build of a kernel file each keep their own instances of these
// templates, so that the linker cannot hand one build's code to the other.
inline namespace VORDALIN_KERNEL_BUILD {

template <class Isa>
inline constexpr std::uint32_t kLanesOf = sizeof(typename Isa::Vector) / sizeof(std::uint32_t);

// kShift: the trials of 2^kShift·d made on n = x >> kShift from the row of odd d.
template <class Isa, int kRegisters, bool kRotated, std::uint32_t kShift>
VORDALIN_KERNEL_TARGET __attribute__((always_inline)) inline void TryAll(
    const TrialRow& row, std::uint32_t every, std::uint32_t some, const typename Isa::Vector* n,
    const typename Isa::Vector* x, typename Isa::Vector* sum, typename Isa::Tally& tally) {
  std::uint32_t i = 0;
  for (; i < every; ++i) {
    Isa::template Try<kRegisters, kRotated, false, kShift>(row.divisor[i], 0, n, x, sum, tally);
  }
  for (; i < some; ++i) {
    Isa::template Try<kRegisters, kRotated, true, kShift>(row.divisor[i], row.from[i] << 2 * kShift,
                                                          n, x, sum, tally);
  }
}

// The shifted trials of every j from kShift to kMaxShift, each on x >> j.
template <class Isa, int kRegisters, std::uint32_t kShift>
VORDALIN_KERNEL_TARGET __attribute__((always_inline)) inline void TryShifted(
    const RowSet& rows, const TrialsByKind& every, const TrialsByKind& some,
    const typename Isa::Vector* x, typename Isa::Vector* sum, typename Isa::Tally& tally) {
  if (some.shifted[kShift - 1] != 0) {
    typename Isa::Vector n[kRegisters];
    for (int j = 0; j < kRegisters; ++j) n[j] = Isa::template ShiftRight<kShift>(x[j]);
    TryAll<Isa, kRegisters, false, kShift>(rows.shifted, every.shifted[kShift - 1],
                                           some.shifted[kShift - 1], n, x, sum, tally);
  }
  if constexpr (kShift < kMaxShift)
    TryShifted<Isa, kRegisters, kShift + 1>(rows, every, some, x, sum, tally);
}

// Sums one tile of kRegisters registers into `sums`, a whole tile long, from its numbers
// `lanes`. A class, so that a build may instantiate each register count in an object of its
// own (KernelEntry below).
template <class Isa, int kRegisters>
struct Tile {
  static void Sum(const TrialList& trials, const TileTrials& tile, const std::uint32_t* lanes,
                  std::uint32_t* sums);
};

template <class Isa, int kRegisters>
VORDALIN_KERNEL_TARGET void Tile<Isa, kRegisters>::Sum(const TrialList& trials,
                                                       const TileTrials& tile,
                                                       const std::uint32_t* lanes,
                                                       std::uint32_t* sums) {
  typename Isa::Vector x[kRegisters];
  typename Isa::Vector sum[kRegisters];
  for (int j = 0; j < kRegisters; ++j) {
    x[j] = Isa::Load(lanes + j * kLanesOf<Isa>);
    sum[j] = Isa::One();
  }
  typename Isa::Tally tally{};
  for (std::uint32_t s = 0; s < trials.sets; ++s) {
    const RowSet& rows = trials.set[s];
    const TrialsByKind& every = tile.every[s];
    const TrialsByKind& some = tile.some[s];
    TryAll<Isa, kRegisters, false, 0>(rows.odd, every.odd, some.odd, x, x, sum, tally);
    TryShifted<Isa, kRegisters, 1>(rows, every, some, x, sum, tally);
    TryAll<Isa, kRegisters, true, 0>(rows.rotated, every.rotated, some.rotated, x, x, sum, tally);
  }
  for (int j = 0; j < kRegisters; ++j) Isa::Store(sums + j * kLanesOf<Isa>, sum[j], tally);
}

using TileSum = void (*)(const TrialList& trials, const TileTrials& tileTrials,
                         const std::uint32_t* lanes, std::uint32_t* sums);

template <class Isa, int... kRegisters>
constexpr TileSum kTileSums[] = {&Tile<Isa, kRegisters>::Sum...};

// A group's members, tile by tile, each through the tile function of its number of registers.
template <class Isa, int... kRegisters>
VORDALIN_KERNEL_TARGET __attribute__((always_inline)) inline void SumInTiles(
    const TrialList& trials, const MemberSpan& span, std::uint32_t* sums) {
  static_assert(kLanesOf<Isa> <= kMaxLanes && sizeof...(kRegisters) <= kMaxRegisters);
  constexpr std::uint32_t kTileLength = sizeof...(kRegisters) * kLanesOf<Isa>;
  for (std::uint32_t done = 0; done < span.count; done += kTileLength) {
    const std::uint32_t length = span.count - done < kTileLength ? span.count - done : kTileLength;
    const TileTrials tileTrials = TrialsOfMembers(trials, span, done, done + length - 1);
    const TileSum sumTile = kTileSums<Isa, kRegisters...>[(length - 1) / kLanesOf<Isa>];
    if (length == kTileLength) {
      sumTile(trials, tileTrials, span.x + done, sums + done);
      continue;
    }
    // Lanes past the end belong to numbers outside the span: computed, never stored.
    alignas(64) std::uint32_t tile[kTileLength];
    sumTile(trials, tileTrials, span.x + done, tile);
    for (std::uint32_t i = 0; i < length; ++i) sums[done + i] = tile[i];
  }
}

}  // namespace VORDALIN_KERNEL_BUILD
}  // namespace calc

// What a kernel file's object holds. The build may compile a kernel file once per register
// count with VORDALIN_TILE_REGISTERS=k, for the tile of k registers alone, and once with
// VORDALIN_TILES_APART, for the kernel's entry that calls them; so the slowest compiles, those
// of the emulated kernels, run side by side. Without either, one object holds everything. Used
// in namespace calc, after the struct Isa.
#if defined(VORDALIN_TILE_REGISTERS)
#define VORDALIN_KERNEL_ENTRY(Isa, name) template struct Tile<Isa, VORDALIN_TILE_REGISTERS>
#else
#if defined(VORDALIN_TILES_APART)
#define VORDALIN_TILES_ELSEWHERE(Isa)  \
  extern template struct Tile<Isa, 1>; \
  extern template struct Tile<Isa, 2>; \
  extern template struct Tile<Isa, 3>; \
  extern template struct Tile<Isa, 4>; \
  extern template struct Tile<Isa, 5>; \
  extern template struct Tile<Isa, 6>; \
  extern template struct Tile<Isa, 7>; \
  extern template struct Tile<Isa, 8>;
#else
#define VORDALIN_TILES_ELSEWHERE(Isa)
#endif
#define VORDALIN_KERNEL_ENTRY(Isa, name)                                      \
  VORDALIN_TILES_ELSEWHERE(Isa)                                               \
  VORDALIN_KERNEL_TARGET void VORDALIN_KERNEL_NAME(name)(                     \
      const TrialList& trials, const MemberSpan& span, std::uint32_t* sums) { \
    SumInTiles<Isa, 1, 2, 3, 4, 5, 6, 7, 8>(trials, span, sums);              \
  }                                                                           \
  static_assert(kMaxRegisters == 8, "a tile function for each register count")
#endif
