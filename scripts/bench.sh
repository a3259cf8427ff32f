#!/usr/bin/env bash
# Builds the benchmark in its own optimised tree and runs it; arguments go to the benchmark
# (e.g. --full-range, --benchmark_filter=Fast). Figures from one machine: bench/RESULTS.md.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DVORDALIN_BUILD_UI=OFF -DVORDALIN_BUILD_TESTS=OFF -DVORDALIN_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target vordalin_bench
"$build/bench/vordalin_bench" --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true \
  --benchmark_counters_tabular=true "$@"
