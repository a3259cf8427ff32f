// The intrinsics a vector kernel is written in. Each kernel file is built twice: natively, its
// functions carrying their instruction set in target attributes, and with
// VORDALIN_EMULATED_KERNEL against SIMDe, as plain code that any processor runs: the emulated
// path, by which every host tests the kernel's source.
#pragma once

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

#define VORDALIN_TARGET(isa)
#define VORDALIN_KERNEL_NAME(name) name##_emulated
#define VORDALIN_KERNEL_BUILD emulated

#else

#include <immintrin.h>

#define VORDALIN_TARGET(isa) __attribute__((target(isa)))
#define VORDALIN_KERNEL_NAME(name) name
#define VORDALIN_KERNEL_BUILD native

#endif
