// How near each native path's kernel comes to what the vector units can do: the lane-trials a
// second of a whole count (the work model's trials over its time) and of the kernel's inner
// loop on full tiles held in L1, against the bound of the instructions at the measured clock.
// The inner loop runs on one thread, and again on as many threads as the count has, all at
// once: where the host shares its cores (a virtual machine's CPUs, or another's siblings), that
// is what each worker's vector units give it, which the clock of dependent adds cannot tell.
// vordalin_bound [--N=300000000] [--workers=all allowed] [--rounds=3] [--pipes=4] [--plain]
// --plain times the plain C++ path's whole count too, some five times the vector paths'.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "bench/EngineProbe.h"
#include "bench/MachineClock.h"

namespace {

// A trial is four vector instructions: multiply, add, compare (or unsigned max) and add.
constexpr double kInstructionsPerTrial = 4;

struct Options {
  std::int32_t N = 300000000;
  unsigned workers = 0;  // 0: every allowed CPU
  int rounds = 3;
  double pipes = 4;  // vector pipes of a core: Zen 4 and Zen 5
  bool plainCount = false;
};

bool ReadOption(const char* arg, const char* name, long long& value) {
  const std::size_t length = std::strlen(name);
  if (std::strncmp(arg, name, length) != 0 || arg[length] != '=') return false;
  char* end = nullptr;
  value = std::strtoll(arg + length + 1, &end, 10);
  return end != arg + length + 1 && *end == '\0';
}

bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    long long value = 0;
    if (std::strcmp(argv[i], "--plain") == 0) {
      options.plainCount = true;
    } else if (ReadOption(argv[i], "--N", value) && value >= 2 && value <= 2147483647) {
      options.N = static_cast<std::int32_t>(value);
    } else if (ReadOption(argv[i], "--workers", value) && value >= 1 && value <= 4096) {
      options.workers = static_cast<unsigned>(value);
    } else if (ReadOption(argv[i], "--rounds", value) && value >= 1 && value <= 100) {
      options.rounds = static_cast<int>(value);
    } else if (ReadOption(argv[i], "--pipes", value) && value >= 1 && value <= 16) {
      options.pipes = static_cast<double>(value);
    } else {
      std::fprintf(stderr, "vordalin_bound: unknown or out-of-range argument %s\n", argv[i]);
      return false;
    }
  }
  return true;
}

double SecondsOf(auto&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Calls enough that one round of the inner loop lasts a tenth of a second at least.
std::uint32_t CallsForTenthOfSecond(std::size_t path) {
  std::uint32_t calls = 16;
  while (SecondsOf([&] { bench::SumFullTiles(path, calls); }) < 0.1) calls *= 2;
  return calls;
}

// The mean over `threads` threads, started together, of each one's lane-trials a second in the
// inner loop.
double InnerRateOnThreads(std::size_t path, std::uint32_t calls, unsigned threads) {
  std::vector<double> rates(threads);
  std::latch start(threads);
  {
    std::vector<std::jthread> running;
    for (unsigned t = 0; t < threads; ++t) {
      running.emplace_back([&, t] {
        start.arrive_and_wait();
        std::uint64_t laneTrials = 0;
        const double seconds = SecondsOf([&] { laneTrials = bench::SumFullTiles(path, calls); });
        rates[t] = static_cast<double>(laneTrials) / seconds;
      });
    }
  }
  double sum = 0;
  for (double rate : rates) sum += rate;
  return sum / threads;
}

struct Figures {
  double innerSeconds = 0;  // the quickest round
  std::uint64_t innerLaneTrials = 0;
  double innerAllRate = 0;  // the best round's mean on every worker at once
  double countSeconds = 0;
  std::int32_t K = 0;
};

void Keep(double& quickest, double seconds) {
  if (quickest == 0 || seconds < quickest) quickest = seconds;
}

void PrintShare(double rate, double bound) {
  if (bound > 0) {
    std::printf("  %5.2f", rate / bound);
  } else {
    std::printf("  %5s", "-");
  }
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  const unsigned workers = options.workers > 0 ? options.workers : bench::AllowedCpus();
  const std::vector<bench::NativePath> paths = bench::NativePaths();
  const std::uint64_t trials = bench::ModelTrials(options.N);

  std::vector<Figures> figures(paths.size());
  std::vector<std::uint32_t> calls(paths.size());
  for (std::size_t p = 0; p < paths.size(); ++p) {
    if (paths[p].supported) calls[p] = CallsForTenthOfSecond(p);
  }
  // Rounds of every path in turn, so that each meets the same load; the quickest counts.
  double oneThreadHz = 0;
  double allThreadsHz = 0;
  for (int round = 0; round < options.rounds; ++round) {
    oneThreadHz = std::max(oneThreadHz, bench::MeasuredClockHz(1));
    allThreadsHz = std::max(allThreadsHz, bench::MeasuredClockHz(workers));
    for (std::size_t p = 0; p < paths.size(); ++p) {
      if (!paths[p].supported) continue;
      Figures& f = figures[p];
      Keep(f.innerSeconds,
           SecondsOf([&] { f.innerLaneTrials = bench::SumFullTiles(p, calls[p]); }));
      f.innerAllRate = std::max(f.innerAllRate, InnerRateOnThreads(p, calls[p], workers));
      if (paths[p].lanes == 0 && !options.plainCount) continue;
      Keep(f.countSeconds, SecondsOf([&] { f.K = bench::CountOnPath(p, options.N, workers); }));
    }
  }

  std::printf("N = %d on %u workers (%u CPUs allowed), quickest of %d rounds\n", options.N, workers,
              bench::AllowedCpus(), options.rounds);
  std::printf("clock by dependent adds: %.3f GHz on one thread, %.3f GHz on %u at once\n",
              oneThreadHz / 1e9, allThreadsHz / 1e9, workers);
  std::printf("bound: %.0f vector pipes, %.0f instructions a trial; the work model: %.4g trials\n",
              options.pipes, kInstructionsPerTrial, static_cast<double>(trials));
  std::printf("rates in 10^9 lane-trials a second per core; shares of the bound; \"inner all\":\n");
  std::printf("the inner loop on %u threads at once, and the count's share of it\n\n", workers);
  std::printf("%-9s %5s  %7s  %7s %5s  %9s %5s  %8s %7s %5s %8s %9s  %s\n", "path", "lanes",
              "bound", "inner", "share", "inner all", "share", "count s", "count", "share",
              "of inner", "of all", "K");
  std::int32_t firstK = 0;
  bool agree = true;
  for (std::size_t p = 0; p < paths.size(); ++p) {
    const bench::NativePath& path = paths[p];
    const std::string name(path.name);
    if (!path.supported) {
      std::printf("%-9s skipped: this CPU has no %s path\n", name.c_str(), name.c_str());
      continue;
    }
    const Figures& f = figures[p];
    const double perCycle = path.lanes * options.pipes / kInstructionsPerTrial;
    const double innerBound = perCycle * oneThreadHz / 1e9;
    const double countBound = perCycle * allThreadsHz / 1e9;
    const double inner = static_cast<double>(f.innerLaneTrials) / f.innerSeconds / 1e9;
    std::printf("%-9s %5s  ", name.c_str(),
                path.lanes > 0 ? std::to_string(path.lanes).c_str() : "-");
    if (innerBound > 0) {
      std::printf("%7.2f", innerBound);
    } else {
      std::printf("%7s", "-");
    }
    const double innerAll = f.innerAllRate / 1e9;
    std::printf("  %7.2f", inner);
    PrintShare(inner, innerBound);
    std::printf("  %9.2f", innerAll);
    PrintShare(innerAll, countBound);
    if (f.countSeconds == 0) {
      std::printf("  whole count not timed (--plain times it)\n");
      continue;
    }
    const double count = static_cast<double>(trials) / f.countSeconds / workers / 1e9;
    std::printf("  %8.3f %7.2f", f.countSeconds, count);
    PrintShare(count, countBound);
    std::printf(" %8.2f %9.2f  %d\n", count / inner, count / innerAll, f.K);
    if (firstK == 0) firstK = f.K;
    agree = agree && f.K == firstK;
  }
  if (!agree) {
    std::fprintf(stderr, "vordalin_bound: the paths' counts differ\n");
    return 1;
  }
  return 0;
}
