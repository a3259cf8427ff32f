#include "calc/count/Workers.h"

#include <system_error>
#include <thread>
#include <vector>

namespace calc {

void RunWorkers(unsigned workers, const std::function<void()>& work) {
  std::vector<std::jthread> helpers;
  helpers.reserve(workers - 1);
  for (unsigned i = 1; i < workers; ++i) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // out of threads: the ones already running share the work
    }
  }
  work();
}  // the helpers' destructors wait for them

}  // namespace calc
