#include "bench/EngineProbe.h"

#include "calc/Progress.h"
#include "calc/count/Count.h"
#include "calc/count/Cpus.h"
#include "calc/count/KernelPath.h"
#include "calc/count/TrialDivisor.h"
#include "calc/count/TrialKernel.h"
#include "calc/count/WorkSplit.h"

namespace bench {
namespace {

// The native vector paths, the fastest first, then the plain one.
std::vector<calc::KernelPath> Native() {
  std::vector<calc::KernelPath> paths = calc::VectorPathsFastestFirst(false);
  paths.push_back(calc::KernelPath::kDefault);
  return paths;
}

// 1024 numbers fill whole tiles of every kernel; with 500 divisors' constants they take 18 KB.
constexpr std::uint32_t kMembers = 1024;
constexpr std::uint32_t kTrials = 500;

}  // namespace

std::vector<NativePath> NativePaths() {
  std::vector<NativePath> paths;
  for (calc::KernelPath path : Native()) {
    paths.push_back(
        {calc::KernelPathName(path), calc::IsSupported(path), calc::KernelPathLanes(path)});
  }
  return paths;
}

unsigned AllowedCpus() { return calc::AvailableCpus(); }

std::uint64_t ModelTrials(std::int32_t N) {
  const auto last = static_cast<std::uint32_t>(N);
  return calc::TrialCount(last).UpTo(last);
}

std::int32_t CountOnPath(std::size_t path, std::int32_t N, unsigned workers) {
  calc::Progress progress;
  return calc::RunCount(N, progress, {}, calc::CountSetup{Native()[path], workers}).value();
}

std::uint64_t SumFullTiles(std::size_t path, std::uint32_t calls) {
  // The odd c from 3 on, every one at most the root of the numbers, which lie just below 2^31.
  const std::vector<calc::TrialDivisor> all = calc::MakeTrialDivisors(2 * kTrials + 1);
  std::vector<calc::TrialDivisor> divisors;
  std::vector<std::uint32_t> squares;
  for (std::uint32_t c = 3; c <= 2 * kTrials + 1; c += 2) {
    divisors.push_back(all[c]);
    squares.push_back(c * c);
  }
  calc::TrialList trials;
  trials.set[0] = calc::RowSet{{divisors.data(), squares.data()}, {}, {}};
  trials.firstRoot = 46340;
  trials.roots = 1;
  trials.upTo[0][0] = calc::TrialsByKind{kTrials, {}, 0};
  // A register to spare past the last, which a kernel may read.
  std::vector<std::uint32_t> members(kMembers + calc::kMaxLanes);
  for (std::uint32_t i = 0; i < members.size(); ++i) members[i] = 2147483647 - 2 * i;
  std::vector<std::uint32_t> sums(kMembers);
  const calc::TrialKernel kernel = calc::KernelFor(Native()[path]);
  for (std::uint32_t call = 0; call < calls; ++call) {
    kernel(trials, calc::MemberSpan{members.data(), kMembers}, sums.data());
  }
  return std::uint64_t{calls} * kMembers * kTrials;
}

}  // namespace bench
