// Eight numbers of one group per register, tiled as on AVX-512. AVX2 has no rotate and no
// unsigned compare: the rotate is two shifts, and the compare is folded into an unsigned max.
#include "calc/count/KernelIntrinsics.h"

#include "calc/count/TrialKernel.h"
#include "calc/count/TrialTiles.h"

namespace calc {
namespace {

constexpr std::uint32_t kLanes = 8;
constexpr int kMaxRegisters = 8;

// The trial of one c on the registers n (x, or x >> j for a shifted trial); kMasked: only the
// lanes with from ≤ x take it. With b = limit + 1 (modulo 2^32), u = pair − b lies at or above
// −b exactly when pair ≤ limit, so max(u, −b) is pair − b when c divides and −b otherwise: one
// instruction in place of a compare, a mask and a select. Every lane adds −b for every c, and
// the tile takes the sum of the b back at its end (`taken`). A lane past its root gets u = 0,
// so it adds −b alone. The numbers stored are at most 2^31 − 1 and from < 2^31, so the signed
// compare serves there; lanes past a run's end may read as negative, but they are never stored.
template <int kRegisters, bool kRotated, bool kMasked>
VORDALIN_TARGET("avx2")
__attribute__((always_inline)) inline void Try(const TrialDivisor& d, std::uint32_t offset,
                                               std::uint32_t from, const __m256i* n,
                                               const __m256i* x, __m256i* sum,
                                               std::uint32_t& taken) {
  const std::uint32_t b = d.limit + 1;
  taken += b;
  const __m256i inverse = _mm256_set1_epi32(static_cast<int>(d.inverse));
  const __m256i add = _mm256_set1_epi32(static_cast<int>(kRotated ? offset : offset - b));
  const __m256i least = _mm256_set1_epi32(static_cast<int>(0u - b));
#pragma GCC unroll 8
  for (int j = 0; j < kRegisters; ++j) {
    __m256i u = _mm256_add_epi32(_mm256_mullo_epi32(n[j], inverse), add);
    if (kRotated) {
      const __m128i right = _mm_cvtsi32_si128(static_cast<int>(d.shift));
      const __m128i left = _mm_cvtsi32_si128(static_cast<int>(32 - d.shift));
      u = _mm256_add_epi32(_mm256_or_si256(_mm256_srl_epi32(u, right), _mm256_sll_epi32(u, left)),
                           least);
    }
    if (kMasked) {
      const __m256i beyond = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(from)), x[j]);
      u = _mm256_andnot_si256(beyond, u);
    }
    sum[j] = _mm256_add_epi32(sum[j], _mm256_max_epu32(u, least));
  }
}

// kShift: the trials of 2^kShift·d made on x >> kShift from the row of odd d.
template <int kRegisters, bool kRotated, std::uint32_t kShift>
VORDALIN_TARGET("avx2")
__attribute__((always_inline)) inline void TryAll(const TrialRow& row, std::uint32_t every,
                                                  std::uint32_t some, const __m256i* n,
                                                  const __m256i* x, __m256i* sum,
                                                  std::uint32_t& taken) {
  std::uint32_t i = 0;
  for (; i < every; ++i) {
    Try<kRegisters, kRotated, false>(row.divisor[i], ShiftedOffset(row.divisor[i], kShift), 0, n, x,
                                     sum, taken);
  }
  for (; i < some; ++i) {
    Try<kRegisters, kRotated, true>(row.divisor[i], ShiftedOffset(row.divisor[i], kShift),
                                    row.from[i] << 2 * kShift, n, x, sum, taken);
  }
}

template <int kRegisters, std::uint32_t kShift>
VORDALIN_TARGET("avx2")
__attribute__((always_inline)) inline void TryShifted(const TrialList& trials,
                                                      const TileTrials& tile, const __m256i* x,
                                                      __m256i* sum, std::uint32_t& taken) {
  if (tile.some.shifted[kShift - 1] == 0) return;
  __m256i n[kRegisters];
  for (int j = 0; j < kRegisters; ++j) n[j] = _mm256_srli_epi32(x[j], kShift);
  TryAll<kRegisters, false, kShift>(trials.shifted, tile.every.shifted[kShift - 1],
                                    tile.some.shifted[kShift - 1], n, x, sum, taken);
}

template <int kRegisters>
VORDALIN_TARGET("avx2")
void SumTile(const TrialList& trials, const TileTrials& tile, const std::uint32_t* lanes,
             std::uint32_t* sums) {
  __m256i x[kRegisters];
  __m256i sum[kRegisters];
  for (int j = 0; j < kRegisters; ++j) {
    x[j] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes + j * kLanes));
    sum[j] = _mm256_set1_epi32(1);
  }
  std::uint32_t taken = 0;
  TryAll<kRegisters, false, 0>(trials.odd, tile.every.odd, tile.some.odd, x, x, sum, taken);
  TryShifted<kRegisters, 1>(trials, tile, x, sum, taken);
  TryShifted<kRegisters, 2>(trials, tile, x, sum, taken);
  TryShifted<kRegisters, 3>(trials, tile, x, sum, taken);
  static_assert(kMaxShift == 3);
  TryAll<kRegisters, true, 0>(trials.rotated, tile.every.rotated, tile.some.rotated, x, x, sum,
                              taken);
  const __m256i back = _mm256_set1_epi32(static_cast<int>(taken));
  for (int j = 0; j < kRegisters; ++j) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums + j * kLanes),
                        _mm256_add_epi32(sum[j], back));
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
