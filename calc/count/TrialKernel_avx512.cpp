// Sixteen numbers of one group per register and a tile of up to eight registers per c, so
// that c's constants serve 128 numbers, one multiply per register. Odd c, and the even c
// tried on x >> j, need no rotate.
#include "calc/count/KernelIntrinsics.h"

#include "calc/count/TrialKernel.h"
#include "calc/count/TrialTiles.h"

namespace calc {
namespace {

constexpr std::uint32_t kLanes = 16;
constexpr int kMaxRegisters = 8;

// The trial of one c on the registers n (x, or x >> j for a shifted trial); kMasked: only the
// lanes with from ≤ x take it.
template <int kRegisters, bool kRotated, bool kMasked>
VORDALIN_TARGET("avx512f")
__attribute__((always_inline)) inline void Try(const TrialDivisor& d, std::uint32_t offset,
                                               std::uint32_t from, const __m512i* n,
                                               const __m512i* x, __m512i* sum) {
  const __m512i inverse = _mm512_set1_epi32(static_cast<int>(d.inverse));
  const __m512i add = _mm512_set1_epi32(static_cast<int>(offset));
  const __m512i limit = _mm512_set1_epi32(static_cast<int>(d.limit));
#pragma GCC unroll 8
  for (int j = 0; j < kRegisters; ++j) {
    __m512i pair = _mm512_add_epi32(_mm512_mullo_epi32(n[j], inverse), add);
    // The all-lanes mask form: gcc 12 warns on the plain form's undefined source.
    if (kRotated) {
      pair = _mm512_maskz_rorv_epi32(0xFFFF, pair, _mm512_set1_epi32(static_cast<int>(d.shift)));
    }
    __mmask16 taking = 0xFFFF;
    if (kMasked) taking = _mm512_cmple_epu32_mask(_mm512_set1_epi32(static_cast<int>(from)), x[j]);
    const __mmask16 divides = _mm512_mask_cmple_epu32_mask(taking, pair, limit);
    sum[j] = _mm512_mask_add_epi32(sum[j], divides, sum[j], pair);
  }
}

// kShift: the trials of 2^kShift·d made on x >> kShift from the row of odd d.
template <int kRegisters, bool kRotated, std::uint32_t kShift>
VORDALIN_TARGET("avx512f")
__attribute__((always_inline)) inline void TryAll(const TrialRow& row, std::uint32_t every,
                                                  std::uint32_t some, const __m512i* n,
                                                  const __m512i* x, __m512i* sum) {
  std::uint32_t i = 0;
  for (; i < every; ++i) {
    Try<kRegisters, kRotated, false>(row.divisor[i], ShiftedOffset(row.divisor[i], kShift), 0, n, x,
                                     sum);
  }
  for (; i < some; ++i) {
    Try<kRegisters, kRotated, true>(row.divisor[i], ShiftedOffset(row.divisor[i], kShift),
                                    row.from[i] << 2 * kShift, n, x, sum);
  }
}

template <int kRegisters, std::uint32_t kShift>
VORDALIN_TARGET("avx512f")
__attribute__((always_inline)) inline void TryShifted(const TrialList& trials,
                                                      const TileTrials& tile, const __m512i* x,
                                                      __m512i* sum) {
  if (tile.some.shifted[kShift - 1] == 0) return;
  __m512i n[kRegisters];
  // The all-lanes mask form, as above.
  for (int j = 0; j < kRegisters; ++j) n[j] = _mm512_maskz_srli_epi32(0xFFFF, x[j], kShift);
  TryAll<kRegisters, false, kShift>(trials.shifted, tile.every.shifted[kShift - 1],
                                    tile.some.shifted[kShift - 1], n, x, sum);
}

template <int kRegisters>
VORDALIN_TARGET("avx512f")
void SumTile(const TrialList& trials, const TileTrials& tile, const std::uint32_t* lanes,
             std::uint32_t* sums) {
  __m512i x[kRegisters];
  __m512i sum[kRegisters];
  for (int j = 0; j < kRegisters; ++j) {
    x[j] = _mm512_loadu_si512(lanes + j * kLanes);
    sum[j] = _mm512_set1_epi32(1);
  }
  TryAll<kRegisters, false, 0>(trials.odd, tile.every.odd, tile.some.odd, x, x, sum);
  TryShifted<kRegisters, 1>(trials, tile, x, sum);
  TryShifted<kRegisters, 2>(trials, tile, x, sum);
  TryShifted<kRegisters, 3>(trials, tile, x, sum);
  static_assert(kMaxShift == 3);
  TryAll<kRegisters, true, 0>(trials.rotated, tile.every.rotated, tile.some.rotated, x, x, sum);
  for (int j = 0; j < kRegisters; ++j) _mm512_storeu_si512(sums + j * kLanes, sum[j]);
}

constexpr TileSum kTiles[kMaxRegisters] = {SumTile<1>, SumTile<2>, SumTile<3>, SumTile<4>,
                                           SumTile<5>, SumTile<6>, SumTile<7>, SumTile<8>};

}  // namespace

VORDALIN_TARGET("avx512f")
void VORDALIN_KERNEL_NAME(TrialSums_avx512)(const TrialList& trials, const ClassRun& run,
                                            std::uint32_t* sums) {
  SumInTiles<kLanes>(kTiles, trials, run, sums);
}

}  // namespace calc
