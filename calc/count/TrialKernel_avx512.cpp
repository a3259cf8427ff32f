// Sixteen numbers of one class per register and a tile of up to eight registers per c, so
// that c's constants and its one multiply serve 128 numbers: the next register's products
// are the last one's plus span·inverse. Odd c need no rotate.
#include "calc/count/KernelIntrinsics.h"

#include "calc/count/TrialKernel.h"
#include "calc/count/TrialTiles.h"

namespace calc {
namespace {

constexpr std::uint32_t kLanes = 16;
constexpr int kMaxRegisters = 8;

// kMasked: only the lanes with from ≤ x take the trial.
template <int kRegisters, bool kEven, bool kMasked>
VORDALIN_TARGET("avx512f")
__attribute__((always_inline)) inline void Try(const TrialDivisor& d, std::uint32_t from, __m512i x,
                                               std::uint32_t span, __m512i* sum) {
  const __m512i inverse = _mm512_set1_epi32(static_cast<int>(d.inverse));
  const __m512i step = _mm512_set1_epi32(static_cast<int>(d.inverse * span));
  const __m512i limit = _mm512_set1_epi32(static_cast<int>(d.limit));
  __m512i product = _mm512_add_epi32(_mm512_mullo_epi32(x, inverse),
                                     _mm512_set1_epi32(static_cast<int>(d.offset)));
  __m512i lane = x;
#pragma GCC unroll 8
  for (int j = 0; j < kRegisters; ++j) {
    if (j > 0) {
      product = _mm512_add_epi32(product, step);
      if (kMasked) lane = _mm512_add_epi32(lane, _mm512_set1_epi32(static_cast<int>(span)));
    }
    __m512i pair = product;
    // The all-lanes mask form: gcc 12 warns on the plain form's undefined source.
    if (kEven) {
      pair = _mm512_maskz_rorv_epi32(0xFFFF, product, _mm512_set1_epi32(static_cast<int>(d.shift)));
    }
    __mmask16 taking = 0xFFFF;
    if (kMasked) taking = _mm512_cmple_epu32_mask(_mm512_set1_epi32(static_cast<int>(from)), lane);
    const __mmask16 divides = _mm512_mask_cmple_epu32_mask(taking, pair, limit);
    sum[j] = _mm512_mask_add_epi32(sum[j], divides, sum[j], pair);
  }
}

template <int kRegisters, bool kEven>
VORDALIN_TARGET("avx512f")
__attribute__((always_inline)) inline void TryAll(const TrialRow& row, std::uint32_t every,
                                                  std::uint32_t some, __m512i x, std::uint32_t span,
                                                  __m512i* sum) {
  std::uint32_t i = 0;
  for (; i < every; ++i) Try<kRegisters, kEven, false>(row.divisor[i], 0, x, span, sum);
  for (; i < some; ++i) Try<kRegisters, kEven, true>(row.divisor[i], row.from[i], x, span, sum);
}

template <int kRegisters>
VORDALIN_TARGET("avx512f")
void SumTile(const TrialList& trials, const TileTrials& tileTrials, const std::uint32_t* lanes,
             std::uint32_t add, std::uint32_t span, std::uint32_t* sums) {
  const __m512i x =
      _mm512_add_epi32(_mm512_loadu_si512(lanes), _mm512_set1_epi32(static_cast<int>(add)));
  __m512i sum[kRegisters];
  for (int j = 0; j < kRegisters; ++j) sum[j] = _mm512_set1_epi32(1);
  TryAll<kRegisters, false>(trials.odd, tileTrials.every.odd, tileTrials.some.odd, x, span, sum);
  // Only runs of even numbers have halved trials. The all-lanes mask form, as above.
  TryAll<kRegisters, false>(trials.halved, tileTrials.every.halved, tileTrials.some.halved,
                            _mm512_maskz_srli_epi32(0xFFFF, x, 1), span / 2, sum);
  TryAll<kRegisters, true>(trials.rotated, tileTrials.every.rotated, tileTrials.some.rotated, x,
                           span, sum);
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
