// Which kernel does the trial divisions: the widest one the processor and the operating
// system support, chosen at run time so that one generic x86-64 binary runs everywhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "calc/count/TrialKernel.h"

namespace calc {

// A row of the one table of paths (KernelPath.cpp): the plain path, then each vector kernel
// file's native path and its emulated twin, as the files describe themselves. The emulated
// paths run a vector kernel's source built against SIMDe, as plain code: slower than the plain
// path and never chosen for a count, they let every host test those kernels. A path the build
// lacks stays a row, unsupported, so that a test of it shows as skipped.
class KernelPath {
 public:
  static const KernelPath kDefault;

  constexpr explicit KernelPath(std::size_t row) : row_(row) {}
  constexpr std::size_t Row() const { return row_; }
  friend constexpr bool operator==(KernelPath, KernelPath) = default;

 private:
  std::size_t row_;
};

inline constexpr KernelPath KernelPath::kDefault{0};

// Every row, the plain path first.
std::span<const KernelPath> AllKernelPaths();

// The vector paths, native or emulated, the fastest first: in the order the choice of path
// tries them.
std::vector<KernelPath> VectorPathsFastestFirst(bool emulated);

// Whether the build made the path and this processor runs it. The processor check also
// covers, through XGETBV, that the operating system saves the wide registers.
bool IsSupported(KernelPath path);

bool IsEmulated(KernelPath path);

// "AVX-512 emulated", as the count and the benchmarks show it.
std::string_view KernelPathName(KernelPath path);

// "Avx512Emulated", as a test's name.
std::string_view KernelPathId(KernelPath path);

// The processor's flag for the path's instruction set ("avx512f"); empty for the plain path.
std::string_view KernelPathFeature(KernelPath path);

// The numbers one vector instruction tries at once; 0 for the plain path, whose instructions
// the compiler chooses.
std::uint32_t KernelPathLanes(KernelPath path);

// The kernel for a supported path.
TrialKernel KernelFor(KernelPath path);

}  // namespace calc
