// Sixteen numbers of one group per register and a tile of up to eight registers per c, so
// that c's constants serve 128 numbers, one multiply per register. Odd c, and the even c
// tried on x >> j, need no rotate: they take the AVX2 kernel's max form (multiply, add, max,
// add), one instruction fewer than a compare into a mask and a masked add. A rotated trial
// keeps the compare, which spares the max form's add after the rotate.
#define VORDALIN_KERNEL_ISA "avx512f"
#include "calc/count/KernelIntrinsics.h"

#include "calc/count/TrialTiles.h"

namespace calc {
inline namespace VORDALIN_KERNEL_BUILD {

struct Avx512 {
  using Vector = __m512i;
  // Every lane of a max-form trial adds −b (TrialKernel_avx2.cpp): given back at the tile's end.
  struct Tally {
    std::uint32_t taken = 0;
  };

  VORDALIN_KERNEL_TARGET static Vector Load(const std::uint32_t* lanes) {
    return _mm512_loadu_si512(lanes);
  }
  VORDALIN_KERNEL_TARGET static Vector One() { return _mm512_set1_epi32(1); }
  // The all-lanes mask forms: gcc 12 warns on the plain forms' undefined source.
  template <std::uint32_t kShift>
  VORDALIN_KERNEL_TARGET static Vector ShiftRight(Vector v) {
    return _mm512_maskz_srli_epi32(0xFFFF, v, kShift);
  }
  VORDALIN_KERNEL_TARGET static void Store(std::uint32_t* sums, Vector sum, const Tally& tally) {
    _mm512_storeu_si512(sums,
                        _mm512_add_epi32(sum, _mm512_set1_epi32(static_cast<int>(tally.taken))));
  }

  template <int kRegisters, bool kRotated, bool kMasked, std::uint32_t kShift>
  VORDALIN_KERNEL_TARGET __attribute__((always_inline)) static void Try(const TrialDivisor& d,
                                                                        std::uint32_t from,
                                                                        const Vector* n,
                                                                        const Vector* x,
                                                                        Vector* sum, Tally& tally) {
    const __m512i inverse = _mm512_set1_epi32(static_cast<int>(d.inverse));
    if constexpr (kRotated) {
      const __m512i add = _mm512_set1_epi32(static_cast<int>(d.offset));
      const __m512i limit = _mm512_set1_epi32(static_cast<int>(d.limit));
#pragma GCC unroll 8
      for (int j = 0; j < kRegisters; ++j) {
        const __m512i pair = _mm512_maskz_rorv_epi32(
            0xFFFF, _mm512_add_epi32(_mm512_mullo_epi32(n[j], inverse), add),
            _mm512_set1_epi32(static_cast<int>(d.shift)));
        __mmask16 taking = 0xFFFF;
        if (kMasked) {
          taking = _mm512_cmple_epu32_mask(_mm512_set1_epi32(static_cast<int>(from)), x[j]);
        }
        const __mmask16 divides = _mm512_mask_cmple_epu32_mask(taking, pair, limit);
        sum[j] = _mm512_mask_add_epi32(sum[j], divides, sum[j], pair);
      }
      return;
    }
    tally.taken += d.limit + 1;
    const __m512i add = _mm512_set1_epi32(static_cast<int>(MaxFormAdd<false, kShift>(d)));
    const __m512i least = _mm512_set1_epi32(static_cast<int>(d.least));
#pragma GCC unroll 8
    for (int j = 0; j < kRegisters; ++j) {
      __m512i u;
      if (kMasked) {
        // A lane that does not take the trial gets 0, below −b: it adds −b alone.
        const __mmask16 taking =
            _mm512_cmple_epu32_mask(_mm512_set1_epi32(static_cast<int>(from)), x[j]);
        u = _mm512_maskz_add_epi32(taking, _mm512_mullo_epi32(n[j], inverse), add);
      } else {
        u = _mm512_add_epi32(_mm512_mullo_epi32(n[j], inverse), add);
      }
      sum[j] = _mm512_add_epi32(sum[j], _mm512_maskz_max_epu32(0xFFFF, u, least));
    }
  }
};

}  // namespace VORDALIN_KERNEL_BUILD

VORDALIN_KERNEL_ENTRY(Avx512, TrialSums_avx512);
VORDALIN_KERNEL_DESCRIPTOR(avx512, Avx512, "AVX-512", "Avx512", 2,
                           __builtin_cpu_supports("avx512f"));

}  // namespace calc
