// Eight numbers of one group per register, tiled as on AVX-512. AVX2 has no rotate and no
// unsigned compare: the rotate is two shifts, and the compare is folded into an unsigned max.
#define VORDALIN_KERNEL_ISA "avx2"
#include "calc/count/KernelIntrinsics.h"

#include "calc/count/TrialTiles.h"

namespace calc {
inline namespace VORDALIN_KERNEL_BUILD {

struct Avx2 {
  using Vector = __m256i;
  // Every lane adds −b for every c (Try): the tile's sum of the b, given back at its end.
  struct Tally {
    std::uint32_t taken = 0;
  };

  VORDALIN_KERNEL_TARGET static Vector Load(const std::uint32_t* lanes) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lanes));
  }
  VORDALIN_KERNEL_TARGET static Vector One() { return _mm256_set1_epi32(1); }
  template <std::uint32_t kShift>
  VORDALIN_KERNEL_TARGET static Vector ShiftRight(Vector v) {
    return _mm256_srli_epi32(v, kShift);
  }
  VORDALIN_KERNEL_TARGET static void Store(std::uint32_t* sums, Vector sum, const Tally& tally) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(sums),
                        _mm256_add_epi32(sum, _mm256_set1_epi32(static_cast<int>(tally.taken))));
  }

  // With b = limit + 1 (modulo 2^32), u = pair − b lies at or above −b exactly when
  // pair ≤ limit, so max(u, −b) is pair − b when c divides and −b otherwise: one instruction in
  // place of a compare, a mask and a select. A lane past its root gets u = 0, so it adds −b
  // alone. The numbers stored are at most 2^31 − 1 and from < 2^31, so the signed compare
  // serves there; lanes past a span's end may read as negative, but they are never stored.
  template <int kRegisters, bool kRotated, bool kMasked, std::uint32_t kShift>
  VORDALIN_KERNEL_TARGET __attribute__((always_inline)) static void Try(const TrialDivisor& d,
                                                                        std::uint32_t from,
                                                                        const Vector* n,
                                                                        const Vector* x,
                                                                        Vector* sum, Tally& tally) {
    tally.taken += d.limit + 1;
    const __m256i inverse = _mm256_set1_epi32(static_cast<int>(d.inverse));
    const __m256i add = _mm256_set1_epi32(static_cast<int>(MaxFormAdd<kRotated, kShift>(d)));
    const __m256i least = _mm256_set1_epi32(static_cast<int>(d.least));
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
};

}  // namespace VORDALIN_KERNEL_BUILD

VORDALIN_KERNEL_ENTRY(Avx2, TrialSums_avx2);
VORDALIN_KERNEL_DESCRIPTOR(avx2, Avx2, "AVX2", "Avx2", 1, __builtin_cpu_supports("avx2"));

}  // namespace calc
