// Everything the bound's benchmark asks of the count's engine, in one place: the native paths,
// a whole count on one of them, the work model's trials, and the path's kernel on full tiles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace bench {

struct NativePath {
  std::string_view name;
  bool supported;
  std::uint32_t lanes;  // as calc::KernelPathLanes gives them
};

// The fastest first, the plain path last; `path` below is an index into this list.
std::vector<NativePath> NativePaths();

// The CPUs this process may run on.
unsigned AllowedCpus();

// The trial divisions a count up to N makes, as the work model counts them.
std::uint64_t ModelTrials(std::int32_t N);

// K for N, counted on the path by so many workers.
std::int32_t CountOnPath(std::size_t path, std::int32_t N, unsigned workers);

// The path's kernel over tiles it fills completely, the same few kilobytes of numbers and
// divisor constants `calls` times, odd divisors all taken unmasked: the inner loop alone, held
// in L1. Gives the lane-trials made.
std::uint64_t SumFullTiles(std::size_t path, std::uint32_t calls);

}  // namespace bench
