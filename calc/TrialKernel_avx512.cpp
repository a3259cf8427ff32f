// Sixteen consecutive numbers per register and a tile of up to eight registers per c, so
// that c's constants and its one multiply serve 128 numbers: the next register's products
// are the last one's plus 16·inverse. Odd c need no rotate.
#include <immintrin.h>

#include "calc/TrialKernel.h"
#include "calc/TrialTiles.h"

namespace calc {
namespace {

constexpr std::uint32_t kLanes = 16;
constexpr int kMaxRegisters = 8;

template <int kRegisters, bool kEven>
__attribute__((target("avx512f"), always_inline)) inline void Try(const TrialDivisor& d, __m512i x,
                                                                  __m512i* sum) {
  const __m512i inverse = _mm512_set1_epi32(static_cast<int>(d.inverse));
  const __m512i step = _mm512_set1_epi32(static_cast<int>(d.inverse * kLanes));
  const __m512i limit = _mm512_set1_epi32(static_cast<int>(d.limit));
  __m512i product = _mm512_add_epi32(_mm512_mullo_epi32(x, inverse),
                                     _mm512_set1_epi32(static_cast<int>(d.offset)));
#pragma GCC unroll 8
  for (int j = 0; j < kRegisters; ++j) {
    if (j > 0) product = _mm512_add_epi32(product, step);
    __m512i pair = product;
    // The all-lanes mask form: gcc 12 warns on the plain form's undefined source.
    if (kEven) {
      pair = _mm512_maskz_rorv_epi32(0xFFFF, product, _mm512_set1_epi32(static_cast<int>(d.shift)));
    }
    const __mmask16 divides = _mm512_cmple_epu32_mask(pair, limit);
    sum[j] = _mm512_mask_add_epi32(sum[j], divides, sum[j], pair);
  }
}

template <int kRegisters>
__attribute__((target("avx512f"))) void SumTile(const TrialDivisor* divisors, std::uint32_t root,
                                                std::uint32_t first, std::uint32_t* sums) {
  const __m512i x =
      _mm512_add_epi32(_mm512_set1_epi32(static_cast<int>(first)),
                       _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15));
  __m512i sum[kRegisters];
  for (int j = 0; j < kRegisters; ++j) sum[j] = _mm512_set1_epi32(1);
  std::uint32_t c = 2;
  for (; c < root; c += 2) {
    Try<kRegisters, true>(divisors[c], x, sum);
    Try<kRegisters, false>(divisors[c + 1], x, sum);
  }
  if (c == root) Try<kRegisters, true>(divisors[c], x, sum);
  for (int j = 0; j < kRegisters; ++j) _mm512_storeu_si512(sums + j * kLanes, sum[j]);
}

constexpr TileSum kTiles[kMaxRegisters] = {SumTile<1>, SumTile<2>, SumTile<3>, SumTile<4>,
                                           SumTile<5>, SumTile<6>, SumTile<7>, SumTile<8>};

}  // namespace

__attribute__((target("avx512f"))) void TrialSums_avx512(const TrialDivisor* divisors,
                                                         std::uint32_t root, std::uint32_t first,
                                                         std::uint32_t count, std::uint32_t* sums) {
  SumInTiles<kLanes>(kTiles, divisors, root, first, count, sums);
}

}  // namespace calc
