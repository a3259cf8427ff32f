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
#include "calc/count/KnownSums.h"
#include "calc/count/WorkSplit.h"

namespace calc {

struct CountSetup {
  KernelPath path = FastestKernelPath();
  unsigned workers = AvailableCpus();
};

// The trials of a chunk of the count, for so many workers: many chunks a worker where there are
// several, so that all finish within a chunk of each other, yet long ones where that lets lane
// groups fill.
std::uint64_t TrialsPerChunk(const TrialCount& trials, unsigned workers);

// Runs work() on this thread and on up to workers − 1 more started here, workers ≥ 1; returns
// once every one has ended. The workers start here, so that they inherit this thread's priority.
void RunWorkers(unsigned workers, const std::function<void()>& work);

// K for N: 1 plus the x in 2…N whose divisor sum is 1; nothing once a stop is requested.
std::optional<std::int32_t> RunCount(std::int32_t N, Progress& progress, std::stop_token stop,
                                     const CountSetup& setup);

}  // namespace calc
