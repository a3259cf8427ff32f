// The plain loop against the fast count at N = 2·10^6 on one core, the fast count on one core
// and on all at 3·10^7, on all further up and on one below; after the table, the ratios the
// figures give.
// --full-range adds the count up to 2147483647, once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include <unistd.h>

#include "calc/PlainCount.h"
#include "calc/count/Count.h"
#include "calc/count/KnownSums.h"
#include "calc/count/WorkSplit.h"

namespace {

constexpr std::int32_t kCompared = 2000000;
constexpr std::int32_t kScaled = 30000000;

// The path a count of the program takes, chosen as it chooses.
calc::KernelPath Fastest() {
  static const calc::KernelPath chosen = calc::ChooseKernelPath();
  return chosen;
}

std::string SetupLabel(const calc::CountSetup& setup) {
  // Built by appending: gcc 12 at -O3 warns falsely on a chain of string +.
  std::string label(calc::KernelPathName(setup.path));
  label.append(", ").append(std::to_string(setup.workers));
  label.append(setup.workers == 1 ? " worker" : " workers");
  return label;
}

// Times the loop itself so that the rate shows as a plain number, not per second. The plain
// loop's trials make old and new figures comparable; `made` are the trials actually made.
template <typename Count>
void TimeTrials(benchmark::State& state, std::int32_t N, unsigned cores, std::uint64_t made,
                Count count) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(count());
  const double nanoseconds =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  const auto perCore = [&](std::uint64_t trials) {
    return static_cast<double>(trials) * static_cast<double>(state.iterations()) / nanoseconds /
           cores;
  };
  state.counters["plain trials/ns/core"] =
      perCore(calc::PlainTrialsUpTo(static_cast<std::uint32_t>(N)));
  state.counters["made/ns/core"] = perCore(made);
}

void Plain(benchmark::State& state) {
  const auto N = static_cast<std::int32_t>(state.range(0));
  TimeTrials(state, N, 1, calc::PlainTrialsUpTo(static_cast<std::uint32_t>(N)),
             [N] { return calc::PlainCountPrimes(N); });
  state.SetLabel("hardware divide, 1 worker");
}

// range(0) = N, range(1) = workers (0 for all allowed CPUs), range(2) = the path's row.
void Fast(benchmark::State& state) {
  const auto N = static_cast<std::int32_t>(state.range(0));
  calc::CountSetup setup{calc::KernelPath(static_cast<std::size_t>(state.range(2)))};
  if (state.range(1) > 0) setup.workers = static_cast<unsigned>(state.range(1));
  const auto last = static_cast<std::uint32_t>(N);
  TimeTrials(state, N, setup.workers, calc::TrialCount(last).UpTo(last), [N, &setup] {
    calc::Progress progress;
    return calc::RunCount(N, progress, {}, setup);
  });
  state.SetLabel(SetupLabel(setup));
}

// The fast count while another thread reads its progress every millisecond, as a window would
// at its own pace (it reads every 40 ms); "Fast" at the same N reads none.
void Shown(benchmark::State& state) {
  const auto N = static_cast<std::int32_t>(state.range(0));
  const calc::CountSetup setup{Fastest()};
  calc::Progress progress;
  std::jthread reader([&progress](std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable_any tick;
    std::unique_lock lock(mutex);
    double share = 0;
    while (!stop.stop_requested()) {
      tick.wait_for(lock, stop, std::chrono::milliseconds(1), [] { return false; });
      share = progress.Share();
    }
    benchmark::DoNotOptimize(share);
  });
  for (auto _ : state) benchmark::DoNotOptimize(calc::RunCount(N, progress, {}, setup));
  state.SetLabel(SetupLabel(setup) + ", progress read");
}

void RegisterAll(bool fullRange) {
  const auto fastest = static_cast<std::int64_t>(Fastest().Row());
  benchmark::RegisterBenchmark("Plain", Plain)->Arg(kCompared)->UseRealTime();
  benchmark::RegisterBenchmark("Fast", Fast)
      ->Args({kCompared, 1, fastest})
      ->Args({kCompared, 0, fastest})
      ->Args({kScaled, 1, fastest})
      ->Args({kScaled, 0, fastest})
      ->Args({100000000, 0, fastest})
      ->Args({300000000, 0, fastest})
      ->Args({10000, 1, fastest})
      ->Args({100000, 1, fastest})
      ->Args({1000000, 1, fastest})
      ->Args({100000, 0, fastest})
      ->UseRealTime();
  benchmark::RegisterBenchmark("Shown", Shown)->Arg(100000)->UseRealTime();
  for (calc::KernelPath path : calc::AllKernelPaths()) {
    if (path == Fastest() || !calc::IsSupported(path)) continue;
    benchmark::RegisterBenchmark("Fast", Fast)
        ->Args({kCompared, 1, static_cast<std::int64_t>(path.Row())})
        ->UseRealTime();
  }
  if (fullRange) {
    benchmark::RegisterBenchmark("Fast", Fast)
        ->Args({2147483647, 0, fastest})
        ->Iterations(1)
        ->UseRealTime();
  }
}

// The console table, then the ratios of the quickest repetition of each case.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Colour only on a terminal, so that figures piped to a file or a script read plainly.
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      const double seconds =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      const std::string name = run.run_name.function_name + "/" + run.run_name.args;
      auto [entry, added] = seconds_.try_emplace(name, seconds);
      if (!added) entry->second = std::min(entry->second, seconds);
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto fastest = std::to_string(Fastest().Row());
    const std::string compared = std::to_string(kCompared);
    const std::string scaled = std::to_string(kScaled);
    const double plain = Seconds("Plain/" + compared);
    const double one = Seconds("Fast/" + compared + "/1/" + fastest);
    const double scaledOne = Seconds("Fast/" + scaled + "/1/" + fastest);
    const double scaledAll = Seconds("Fast/" + scaled + "/0/" + fastest);
    const unsigned cores = calc::AvailableCpus();
    const std::string path(calc::KernelPathName(Fastest()));
    if (plain > 0 && one > 0) {
      std::printf("\nN = %d, %s path, one core: %.1fx the plain loop (target 65x)\n", kCompared,
                  path.c_str(), plain / one);
    }
    if (scaledOne > 0 && scaledAll > 0) {
      std::printf("N = %d, %s path, %u CPUs: %.1fx one core = %.2f x cores (target 0.9)\n", kScaled,
                  path.c_str(), cores, scaledOne / scaledAll, scaledOne / scaledAll / cores);
    }
  }

 private:
  double Seconds(const std::string& name) const {
    const auto found = seconds_.find(name);
    return found == seconds_.end() ? 0 : found->second;
  }

  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  bool fullRange = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--full-range") == 0) {
      fullRange = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RegisterAll(fullRange);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
