// The trial divisions of numbers of one wheel group within a run of a few roots, in one
// function per instruction set; all of them give the same sums.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "calc/count/Coprimes.h"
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

// The rows of one set of c, by the kind of their trials (TrialPlan.h).
struct RowSet {
  TrialRow odd;
  TrialRow shifted;  // the odd d from d = 1, for c = 2^j·d on x >> j
  TrialRow rotated;
};

// The most sets of rows a part tries: one for each set of the coprime tables that divide a c.
inline constexpr std::uint32_t kMaxRowSets = kCoprimeSets;

// The c a group tries up to the run's largest root, in one or more sets of rows, and how many
// of each set each root of the run reaches.
struct TrialList {
  std::uint32_t sets = 1;
  std::array<RowSet, kMaxRowSets> set;
  std::uint32_t firstRoot = 0;
  std::uint32_t roots = 0;
  // [set][r − firstRoot]; only the sets and roots in use are set, as a list is made for every
  // part of every run.
  std::array<std::array<TrialsByKind, kMaxRunRoots>, kMaxRowSets> upTo;

  // The place among the run's roots of the root of x, a number of the run.
  std::uint32_t RootOf(std::uint32_t x) const {
    std::uint32_t k = 0;
    while (k + 1 < roots && std::uint64_t{firstRoot + k + 1} * (firstRoot + k + 1) <= x) ++k;
    return k;
  }
  // The trials of a member of the run's root firstRoot + k.
  std::uint64_t TotalAt(std::uint32_t k) const {
    std::uint64_t total = 0;
    for (std::uint32_t s = 0; s < sets; ++s) total += upTo[s][k].Total();
    return total;
  }
};

// The trials of some members of a span, set by set: `every` c are tried by all of them, the c
// from there up to `some` only by those members x that reach them.
struct TileTrials {
  std::array<TrialsByKind, kMaxRowSets> every;
  std::array<TrialsByKind, kMaxRowSets> some;
};
inline TileTrials TrialsOfMembers(const TrialList& trials, const MemberSpan& span,
                                  std::uint32_t first, std::uint32_t last) {
  const std::uint32_t low = trials.RootOf(span.x[first]);
  const std::uint32_t high = trials.RootOf(span.x[last]);
  TileTrials tile;
  for (std::uint32_t s = 0; s < trials.sets; ++s) {
    tile.every[s] = trials.upTo[s][low];
    tile.some[s] = trials.upTo[s][high];
  }
  return tile;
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
