#include "calc/CountPrimes.h"

#include <utility>

#include "calc/count/Count.h"
#include "calc/count/KnownSums.h"
#include "calc/count/PlainSum.h"

namespace calc {

namespace {

// The path of every count the program makes: chosen once, before its first count, by whichever
// thread starts one first, while any other waits for the choice.
KernelPath CountingPath() {
  static const KernelPath chosen = ChooseKernelPath();
  return chosen;
}

}  // namespace

std::int32_t DivisorSum(std::int32_t x) {
  return static_cast<std::int32_t>(PlainSum(static_cast<std::uint32_t>(x)));
}

std::optional<std::int32_t> CountPrimes(std::int32_t N, Progress& progress, std::stop_token stop) {
  return RunCount(N, progress, std::move(stop), CountSetup{CountingPath()});
}

std::int32_t CountPrimes(std::int32_t N) {
  Progress unread;
  return *CountPrimes(N, unread, {});
}

}  // namespace calc
