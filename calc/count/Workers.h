// Work shared out over threads started for it.
#pragma once

#include <functional>

namespace calc {

// Runs work() on this thread and on up to workers − 1 more started here, workers ≥ 1; returns
// once every one has ended. The workers start here, so that they inherit this thread's priority.
void RunWorkers(unsigned workers, const std::function<void()>& work);

}  // namespace calc
