// The trial divisions of numbers of one wheel group within a run of a few roots, in one
// function per instruction set; all of them give the same sums.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "calc/count/RunShape.h"
#include "calc/count/TrialDivisor.h"
#include "calc/count/TrialPlan.h"

namespace calc {

// Numbers x[0] < x[1] < … < x[count − 1] that try the same c: members of one wheel group in a
// run, or consecutive numbers. x may be read a whole register past count.
struct MemberSpan {
  const std::uint32_t* x;
  std::uint32_t count;
};

// One kind of c, ascending: each c's constants, and c², the least number that takes its trial.
// A row of odd d serves the shifted trials of 2^j·d too, with the offset and the square
// derived from d's (TrialDivisor.h).
struct TrialRow {
  const TrialDivisor* divisor;
  const std::uint32_t* from;
};

// The c a group tries up to the run's largest root, by the kind of their trials (TrialPlan.h),
// and how many of them each root of the run reaches.
struct TrialList {
  TrialRow odd;
  TrialRow shifted;  // the odd d from d = 1, for c = 2^j·d on x >> j
  TrialRow rotated;
  std::uint32_t firstRoot;
  std::uint32_t roots;
  std::array<TrialsByKind, kMaxRunRoots> upTo;  // [r − firstRoot]

  // The counts for the root of x, a number of the run.
  TrialsByKind For(std::uint32_t x) const {
    std::uint32_t k = 0;
    while (k + 1 < roots && std::uint64_t{firstRoot + k + 1} * (firstRoot + k + 1) <= x) ++k;
    return upTo[k];
  }
};

// The trials of some members of a span: `every` c are tried by all of them, the c from there
// up to `some` only by those members x that reach them.
struct TileTrials {
  TrialsByKind every;
  TrialsByKind some;
};

inline TileTrials TrialsOfMembers(const TrialList& trials, const MemberSpan& span,
                                  std::uint32_t first, std::uint32_t last) {
  return TileTrials{trials.For(span.x[first]), trials.For(span.x[last])};
}

// sums[i] = 1 + Σ (c + x_i/c) over the listed c ≤ ⌊√x_i⌋ dividing x_i, wrapped to 32 bits,
// for i < count. A square's root is counted twice here: taking it off once is the caller's job.
using TrialKernel = void (*)(const TrialList& trials, const MemberSpan& span, std::uint32_t* sums);

// The portable kernel, the plain path's (KernelPath.h).
void TrialSums_default(const TrialList& trials, const MemberSpan& span, std::uint32_t* sums);

// What a vector kernel file says of itself (VORDALIN_KERNEL_DESCRIPTOR, KernelBuild.h), once in
// each of its builds: the table of paths (KernelPath.cpp) reads these and nothing else, and pairs
// a file's native build with its emulated twin by their id.
struct KernelDescriptor {
  std::string_view name;     // as the count and the benchmarks show it: "AVX-512"
  std::string_view id;       // as a test's name: "Avx512"
  std::string_view feature;  // the processor's flag, as the compiler and /proc/cpuinfo name it
  std::uint32_t lanes;       // the numbers one instruction tries at once
  int rank;                  // the higher, the sooner the choice of path tries it
  bool (*supported)();       // whether this processor runs this build
  TrialKernel kernel;
  bool emulated;  // built against SIMDe, as plain code
};

}  // namespace calc
