// The intrinsics a vector kernel is written in: the processor's own, or SIMDe's plain-code
// twins of them for the emulated build (KernelBuild.h).
#pragma once

#include "calc/count/KernelBuild.h"

#if defined(VORDALIN_EMULATED_KERNEL)

#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/x86/avx2.h>
#include <simde/x86/avx512.h>

#if defined(SIMDE_X86_AVX2_NATIVE)
#error "the emulated kernels must be built without AVX2 and AVX-512"
#endif

// What SIMDe 0.7.4 gets wrong or lacks for the kernels: this alias takes a fourth argument by
// mistake, the next function is missing, and the mask type has no native name.
#undef _mm512_mask_cmple_epu32_mask
#define _mm512_mask_cmple_epu32_mask(k, a, b) simde_mm512_mask_cmple_epu32_mask((k), (a), (b))
#if !defined(_mm512_maskz_srli_epi32)
#define _mm512_maskz_srli_epi32(k, a, imm) \
  simde_mm512_maskz_mov_epi32((k), simde_mm512_srli_epi32((a), (imm)))
#endif
using __mmask16 = simde__mmask16;

#else

#include <immintrin.h>

#endif
