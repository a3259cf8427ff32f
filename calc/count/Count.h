// The count's engine: the numbers 2…N cut into chunks of equal cost in trials, counted by a
// number of workers on one kernel path, with its progress published as it goes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>

#include "calc/Progress.h"
#include "calc/count/Cpus.h"
#include "calc/count/KernelPath.h"
#include "calc/count/WorkSplit.h"
#include "calc/count/Workers.h"

namespace calc {

// What a count runs on. The path is the caller's choice: the program's is made once
// (CountPrimes.cpp), since choosing runs the known-answer check.
struct CountSetup {
  KernelPath path;
  unsigned workers = AvailableCpus();
};

// The chunks of the count for so many workers: at most the trials of the largest numbers' longest
// run, and where there are several workers, down to a small share of a worker's trials at the
// end, so that all finish within a short chunk of each other.
ChunkSizes ChunkSizesFor(const TrialCount& trials, unsigned workers);

// K for N: 1 plus the x in 2…N whose divisor sum is 1; nothing once a stop is requested.
std::optional<std::int32_t> RunCount(std::int32_t N, Progress& progress, std::stop_token stop,
                                     const CountSetup& setup);

}  // namespace calc
