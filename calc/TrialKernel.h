// The trial divisions of numbers of one wheel class within a run that shares one root, in
// one function per instruction set; all of them give the same sums.
#pragma once

#include <cstdint>

#include "calc/TrialDivisor.h"

namespace calc {

// The widest register's lanes.
inline constexpr std::uint32_t kMaxLanes = 16;

// Numbers x_0 < x_1 < … < x_{count−1} that try the same c: perPeriod of them in every period,
// so x_{i+perPeriod} = x_i + period, where perPeriod divides 8 (residues of one wheel class, or
// consecutive numbers with perPeriod = period = 1). x holds the first kMaxLanes of them,
// continued past count where the run is shorter.
struct ClassRun {
  std::uint32_t x[kMaxLanes];
  std::uint32_t perPeriod;
  std::uint32_t period;
  std::uint32_t count;
};

// The c the class tries up to the root, ascending: the odd ones, which need no rotate, and
// the even ones.
struct TrialList {
  const TrialDivisor* odd;
  std::uint32_t oddCount;
  const TrialDivisor* even;
  std::uint32_t evenCount;
};

// sums[i] = 1 + Σ (c + x_i/c) over the listed c dividing x_i, wrapped to 32 bits, for
// i < count. A square's root is counted twice here: taking it off once is the caller's job.
using TrialKernel = void (*)(const TrialList& trials, const ClassRun& run, std::uint32_t* sums);

void TrialSums_default(const TrialList& trials, const ClassRun& run, std::uint32_t* sums);

#if defined(VORDALIN_X86_KERNELS)
void TrialSums_avx2(const TrialList& trials, const ClassRun& run, std::uint32_t* sums);
void TrialSums_avx512(const TrialList& trials, const ClassRun& run, std::uint32_t* sums);
#endif

}  // namespace calc
