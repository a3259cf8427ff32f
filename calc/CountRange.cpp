#include "calc/CountRange.h"

#include <algorithm>

#include "calc/Extended.h"

namespace calc {
namespace {

// Small enough for the stack, long enough that a kernel call outweighs its overhead.
constexpr std::uint32_t kRunLength = 2048;

}  // namespace

DivisorSumRange::DivisorSumRange(TrialPath path, std::uint32_t lastX)
    : kernel_(KernelFor(path)), divisors_(MakeTrialDivisors(TruncatedRoot(lastX))) {}

// Hands consume(count, sums) the sums of first…last in runs that share a root.
template <typename Consume>
void DivisorSumRange::ForEachRun(std::uint32_t first, std::uint32_t last, Consume consume) const {
  std::uint32_t sums[kRunLength];
  std::uint64_t x = first;
  while (x <= last) {
    const std::uint64_t root = TruncatedRoot(static_cast<std::uint32_t>(x));
    const std::uint64_t runEnd =
        std::min<std::uint64_t>({last, (root + 1) * (root + 1) - 1, x + kRunLength - 1});
    const auto count = static_cast<std::uint32_t>(runEnd - x + 1);
    kernel_(divisors_.data(), static_cast<std::uint32_t>(root), static_cast<std::uint32_t>(x),
            count, sums);
    // The trials met the root of a square twice, as c and as x / c.
    if (x == root * root) sums[0] -= static_cast<std::uint32_t>(root);
    consume(count, sums);
    x = runEnd + 1;
  }
}

std::uint32_t DivisorSumRange::CountOnes(std::uint32_t first, std::uint32_t last) const {
  std::uint32_t ones = 0;
  ForEachRun(first, last, [&](std::uint32_t count, const std::uint32_t* sums) {
    ones += static_cast<std::uint32_t>(std::count(sums, sums + count, 1u));
  });
  return ones;
}

std::vector<std::int32_t> DivisorSumRange::Sums(std::uint32_t first, std::uint32_t last) const {
  std::vector<std::int32_t> result;
  if (first <= last) result.reserve(last - first + 1);
  ForEachRun(first, last, [&](std::uint32_t count, const std::uint32_t* sums) {
    for (std::uint32_t i = 0; i < count; ++i) result.push_back(static_cast<std::int32_t>(sums[i]));
  });
  return result;
}

}  // namespace calc
