// Sixteen numbers of one group per register and a tile of up to eight registers per c, so
// that c's constants serve 128 numbers, one multiply per register. Odd c, and the even c
// tried on x >> j, need no rotate.
#define VORDALIN_KERNEL_ISA "avx512f"
#include "calc/count/KernelIntrinsics.h"

#include "calc/count/TrialTiles.h"

namespace calc {
inline namespace VORDALIN_KERNEL_BUILD {

struct Avx512 {
  using Vector = __m512i;
  struct Tally {};

  VORDALIN_KERNEL_TARGET static Vector Load(const std::uint32_t* lanes) {
    return _mm512_loadu_si512(lanes);
  }
  VORDALIN_KERNEL_TARGET static Vector One() { return _mm512_set1_epi32(1); }
  // The all-lanes mask forms: gcc 12 warns on the plain forms' undefined source.
  template <std::uint32_t kShift>
  VORDALIN_KERNEL_TARGET static Vector ShiftRight(Vector v) {
    return _mm512_maskz_srli_epi32(0xFFFF, v, kShift);
  }
  VORDALIN_KERNEL_TARGET static void Store(std::uint32_t* sums, Vector sum, const Tally&) {
    _mm512_storeu_si512(sums, sum);
  }

  template <int kRegisters, bool kRotated, bool kMasked>
  VORDALIN_KERNEL_TARGET __attribute__((always_inline)) static void Try(
      const TrialDivisor& d, std::uint32_t offset, std::uint32_t from, const Vector* n,
      const Vector* x, Vector* sum, Tally&) {
    const __m512i inverse = _mm512_set1_epi32(static_cast<int>(d.inverse));
    const __m512i add = _mm512_set1_epi32(static_cast<int>(offset));
    const __m512i limit = _mm512_set1_epi32(static_cast<int>(d.limit));
#pragma GCC unroll 8
    for (int j = 0; j < kRegisters; ++j) {
      __m512i pair = _mm512_add_epi32(_mm512_mullo_epi32(n[j], inverse), add);
      if (kRotated) {
        pair = _mm512_maskz_rorv_epi32(0xFFFF, pair, _mm512_set1_epi32(static_cast<int>(d.shift)));
      }
      __mmask16 taking = 0xFFFF;
      if (kMasked) {
        taking = _mm512_cmple_epu32_mask(_mm512_set1_epi32(static_cast<int>(from)), x[j]);
      }
      const __mmask16 divides = _mm512_mask_cmple_epu32_mask(taking, pair, limit);
      sum[j] = _mm512_mask_add_epi32(sum[j], divides, sum[j], pair);
    }
  }
};

}  // namespace VORDALIN_KERNEL_BUILD

VORDALIN_KERNEL_ENTRY(Avx512, TrialSums_avx512);

}  // namespace calc
