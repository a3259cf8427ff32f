// A stop from another thread, judged in the work done after it rather than in time: apart from
// the count's other tests, which run alone, so that it may share the CPUs with any test.
#include <gtest/gtest.h>

#include <cstdint>
#include <stop_token>
#include <thread>

#include "calc/Progress.h"
#include "calc/count/Count.h"
#include "calc/count/KernelPath.h"
#include "calc/count/KnownSums.h"
#include "calc/count/WorkModel.h"

namespace {

// Promptly in the work done, not in time, which depends on the CPU the workers get: each sees
// the stop within a chunk, so what they tell after it stays below a chunk each, where a count
// that ignored the stop would go on to the end of the range.
TEST(CountPrimesProgress, AStopFromAnotherThreadGivesNoResultPromptly) {
  const calc::TrialCount trials(2147483647);
  for (const calc::CountSetup setup : {calc::CountSetup{calc::ChooseKernelPath()},
                                       calc::CountSetup{calc::KernelPath::kDefault, 1}}) {
    const std::uint64_t chunk = calc::ChunkSizesFor(trials, setup.workers).longest;
    calc::Progress progress;
    std::stop_source source;
    std::uint64_t doneAtStop = 0;
    // Once the workers have told their first trials, whatever the time that took.
    std::jthread stopper([&] {
      while (progress.Done() == 0) std::this_thread::yield();
      source.request_stop();
      doneAtStop = progress.Done();
    });
    const auto K = calc::RunCount(2147483647, progress, source.get_token(), setup);
    stopper.join();
    EXPECT_FALSE(K.has_value()) << calc::KernelPathName(setup.path);
    EXPECT_LT(progress.Share(), 1.0);
    EXPECT_LT(progress.Done() - doneAtStop, chunk * setup.workers)
        << calc::KernelPathName(setup.path) << ", " << setup.workers << " workers, told "
        << doneAtStop << " at the stop";
  }
}

}  // namespace
