// The plain loop against the fast count, on one core and on all, and the fast count alone
// further up; after the table, the speed-ups the figures give. --full-range adds the count
// up to 2147483647, once.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "calc/CountRange.h"
#include "calc/WorkSplit.h"

namespace {

constexpr std::int32_t kCompared = 2000000;

std::string SetupLabel(const calc::CountSetup& setup) {
  // Built by appending: gcc 12 at -O3 warns falsely on a chain of string +.
  std::string label(calc::TrialPathName(setup.path));
  label.append(", ").append(std::to_string(setup.workers));
  label.append(setup.workers == 1 ? " worker" : " workers");
  return label;
}

// Times the loop itself so that the rate shows as a plain number, not per second.
template <typename Count>
void TimeTrials(benchmark::State& state, std::int32_t N, unsigned cores, Count count) {
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(count());
  const double nanoseconds =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  const double trials = static_cast<double>(calc::PlainTrialsUpTo(static_cast<std::uint32_t>(N)));
  state.counters["plain trials/ns/core"] =
      trials * static_cast<double>(state.iterations()) / nanoseconds / cores;
}

void Plain(benchmark::State& state) {
  const auto N = static_cast<std::int32_t>(state.range(0));
  TimeTrials(state, N, 1, [N] { return calc::PlainCountPrimes(N); });
  state.SetLabel("hardware divide, 1 worker");
}

// range(0) = N, range(1) = workers (0 for all allowed CPUs), range(2) = path (-1 for fastest).
void Fast(benchmark::State& state) {
  const auto N = static_cast<std::int32_t>(state.range(0));
  calc::CountSetup setup;
  if (state.range(1) > 0) setup.workers = static_cast<unsigned>(state.range(1));
  if (state.range(2) >= 0) setup.path = static_cast<calc::TrialPath>(state.range(2));
  TimeTrials(state, N, setup.workers, [N, &setup] { return calc::CountPrimes(N, {}, {}, setup); });
  state.SetLabel(SetupLabel(setup));
}

void RegisterAll(bool fullRange) {
  const auto fastest = static_cast<std::int64_t>(calc::FastestTrialPath());
  benchmark::RegisterBenchmark("Plain", Plain)->Arg(kCompared)->UseRealTime();
  benchmark::RegisterBenchmark("Fast", Fast)
      ->Args({kCompared, 1, fastest})
      ->Args({kCompared, 0, fastest})
      ->Args({10000000, 0, fastest})
      ->Args({100000000, 0, fastest})
      ->UseRealTime();
  for (calc::TrialPath path : calc::kAllTrialPaths) {
    if (path == calc::FastestTrialPath() || !calc::IsSupported(path)) continue;
    benchmark::RegisterBenchmark("Fast", Fast)
        ->Args({kCompared, 1, static_cast<std::int64_t>(path)})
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
    const auto fastest = std::to_string(static_cast<int>(calc::FastestTrialPath()));
    const std::string compared = std::to_string(kCompared);
    const double plain = Seconds("Plain/" + compared);
    const double one = Seconds("Fast/" + compared + "/1/" + fastest);
    const double all = Seconds("Fast/" + compared + "/0/" + fastest);
    if (plain <= 0 || one <= 0 || all <= 0) return;
    const unsigned cores = calc::AvailableCpus();
    std::printf("\nN = %d, %s path, %u CPUs allowed\n", kCompared,
                std::string(calc::TrialPathName(calc::FastestTrialPath())).c_str(), cores);
    std::printf("one core:  %.1fx the plain loop (target 15x)\n", plain / one);
    std::printf(
        "all cores: %.1fx the plain loop = %.2f x cores x the one-core ratio (target 0.85)\n",
        plain / all, (plain / all) / (cores * (plain / one)));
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
