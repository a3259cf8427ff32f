// Eight numbers of one class per register, tiled as on AVX-512. AVX2 has no rotate and no
// unsigned compare: the rotate is two shifts, and pair ≤ limit is min(pair, limit) = pair.
#include "calc/count/KernelIntrinsics.h"

#include "calc/count/TrialKernel.h"
#include "calc/count/TrialTiles.h"

namespace calc {
namespace {

constexpr std::uint32_t kLanes = 8;
constexpr int kMaxRegisters = 8;

// kMasked: only the lanes with from ≤ x take the trial. The numbers stored are at most 2^31 − 1
// and from < 2^31, so the signed compare serves; lanes past a run's end may read as negative,
// but they are never stored.
template <int kRegisters, bool kEven, bool kMasked>
VORDALIN_TARGET("avx2")
__attribute__((always_inline)) inline void Try(const TrialDivisor& d, std::uint32_t from, __m256i x,
                                               std::uint32_t span, __m256i* sum) {
  const __m256i inverse = _mm256_set1_epi32(static_cast<int>(d.inverse));
  const __m256i step = _mm256_set1_epi32(static_cast<int>(d.inverse * span));
  const __m256i limit = _mm256_set1_epi32(static_cast<int>(d.limit));
  __m256i product = _mm256_add_epi32(_mm256_mullo_epi32(x, inverse),
                                     _mm256_set1_epi32(static_cast<int>(d.offset)));
  __m256i lane = x;
#pragma GCC unroll 8
  for (int j = 0; j < kRegisters; ++j) {
    if (j > 0) {
      product = _mm256_add_epi32(product, step);
      if (kMasked) lane = _mm256_add_epi32(lane, _mm256_set1_epi32(static_cast<int>(span)));
    }
    __m256i pair = product;
    if (kEven) {
      const __m128i right = _mm_cvtsi32_si128(static_cast<int>(d.shift));
      const __m128i left = _mm_cvtsi32_si128(static_cast<int>(32 - d.shift));
      pair = _mm256_or_si256(_mm256_srl_epi32(product, right), _mm256_sll_epi32(product, left));
    }
    __m256i divides = _mm256_cmpeq_epi32(_mm256_min_epu32(pair, limit), pair);
    if (kMasked) {
      const __m256i beyond = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(from)), lane);
      divides = _mm256_andnot_si256(beyond, divides);
    }
    sum[j] = _mm256_add_epi32(sum[j], _mm256_and_si256(divides, pair));
  }
}

template <int kRegisters, bool kEven>
VORDALIN_TARGET("avx2")
__attribute__((always_inline)) inline void TryAll(const TrialRow& row, std::uint32_t every,
                                                  std::uint32_t some, __m256i x, std::uint32_t span,
                                                  __m256i* sum) {
  std::uint32_t i = 0;
  for (; i < every; ++i) Try<kRegisters, kEven, false>(row.divisor[i], 0, x, span, sum);
  for (; i < some; ++i) Try<kRegisters, kEven, true>(row.divisor[i], row.from[i], x, span, sum);
}

template <int kRegisters>
VORDALIN_TARGET("avx2")
void SumTile(const TrialList& trials, const TileTrials& tileTrials, const std::uint32_t* lanes,
             std::uint32_t add, std::uint32_t span, std::uint32_t* sums) {
  const __m256i x = _mm256_add_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes)),
                                     _mm256_set1_epi32(static_cast<int>(add)));
  __m256i sum[kRegisters];
  for (int j = 0; j < kRegisters; ++j) sum[j] = _mm256_set1_epi32(1);
  TryAll<kRegisters, false>(trials.odd, tileTrials.every.odd, tileTrials.some.odd, x, span, sum);
  // Only runs of even numbers have halved trials.
  TryAll<kRegisters, false>(trials.halved, tileTrials.every.halved, tileTrials.some.halved,
                            _mm256_srli_epi32(x, 1), span / 2, sum);
  TryAll<kRegisters, true>(trials.rotated, tileTrials.every.rotated, tileTrials.some.rotated, x,
                           span, sum);
  for (int j = 0; j < kRegisters; ++j) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + j * kLanes), sum[j]);
  }
}

constexpr TileSum kTiles[kMaxRegisters] = {SumTile<1>, SumTile<2>, SumTile<3>, SumTile<4>,
                                           SumTile<5>, SumTile<6>, SumTile<7>, SumTile<8>};

}  // namespace

VORDALIN_TARGET("avx2")
void VORDALIN_KERNEL_NAME(TrialSums_avx2)(const TrialList& trials, const ClassRun& run,
                                          std::uint32_t* sums) {
  SumInTiles<kLanes>(kTiles, trials, run, sums);
}

}  // namespace calc
