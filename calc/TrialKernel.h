// The trial divisions of a run of numbers that share one root, in one function per
// instruction set; all of them give the same sums.
#pragma once

#include <cstdint>

#include "calc/TrialDivisor.h"

namespace calc {

// sums[i] = 1 + Σ (c + x/c) over the c in 2…root dividing x = first + i, wrapped to
// 32 bits, for i < count; every such x must have ⌊√x⌋ = root. A square's root is
// counted twice here: taking it off once is the caller's job.
using TrialKernel = void (*)(const TrialDivisor* divisors, std::uint32_t root, std::uint32_t first,
                             std::uint32_t count, std::uint32_t* sums);

void TrialSums_default(const TrialDivisor* divisors, std::uint32_t root, std::uint32_t first,
                       std::uint32_t count, std::uint32_t* sums);

#if defined(VORDALIN_X86_KERNELS)
void TrialSums_avx2(const TrialDivisor* divisors, std::uint32_t root, std::uint32_t first,
                    std::uint32_t count, std::uint32_t* sums);
void TrialSums_avx512(const TrialDivisor* divisors, std::uint32_t root, std::uint32_t first,
                      std::uint32_t count, std::uint32_t* sums);
#endif

}  // namespace calc
