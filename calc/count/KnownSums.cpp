#include "calc/count/KnownSums.h"

#include <cstdint>
#include <vector>

#include "calc/count/CountRange.h"

namespace calc {

// The plain reference, declared in calc/CountPrimes.h: named here alone, so that the engine
// does not include the public count's header.
std::int32_t DivisorSum(std::int32_t x);

namespace {

struct Window {
  std::uint32_t first;
  std::uint32_t last;
};

// Some half a million hardware divisions for the reference, most of them at the top.
constexpr Window kKnownWindows[] = {
    // Runs of consecutive numbers, which try every c.
    {2, 600},
    // Where the wheel starts, at the square 200².
    {200 * 200 - 10, 200 * 200 + 10},
    // One run across 201² … 204²: its tiles meet odd, halved and rotated c masked, and every
    // wheel class fills more than one register.
    {201 * 201 - 6, 204 * 204 + 6},
    // 537213600 is the first x whose sum wraps.
    {537213600 - 1, 537213600 + 1},
    {46340u * 46340u - 1, 46340u * 46340u + 1},
    {2147483646, 2147483647},
};

}  // namespace

bool GivesKnownSums(TrialKernel kernel) {
  const DivisorSumRange range(kernel, kKnownWindows[std::size(kKnownWindows) - 1].last);
  for (const Window& window : kKnownWindows) {
    const std::vector<std::int32_t> sums = range.Sums(window.first, window.last);
    for (std::uint32_t i = 0; i < sums.size(); ++i) {
      if (sums[i] != DivisorSum(static_cast<std::int32_t>(window.first + i))) return false;
    }
  }
  return true;
}

TrialPath FirstSoundPath(std::span<const TrialPath> fastestFirst,
                         TrialKernel (*kernelOf)(TrialPath)) {
  for (TrialPath path : fastestFirst) {
    if (IsSupported(path) && GivesKnownSums(kernelOf(path))) return path;
  }
  return TrialPath::kDefault;
}

}  // namespace calc
