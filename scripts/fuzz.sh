#!/usr/bin/env bash
# Builds the libFuzzer targets under AddressSanitizer and UndefinedBehaviorSanitizer and runs
# each for a bounded time, starting from its committed seeds. New inputs go to a temporary
# folder, so the committed seeds stay as they are. Fails if any target finds a fault.
#
#   scripts/fuzz.sh [seconds-per-target [extra libFuzzer flags…]]     (default 30 seconds)
set -euo pipefail

seconds="${1:-30}"
shift || true
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
targets=(StrToIntFuzz ShowPrimeShareFuzz FormatGeneral15Fuzz)

cmake -G Ninja -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORDALIN_BUILD_FUZZ=ON -DVORDALIN_BUILD_UI=OFF -DVORDALIN_BUILD_TESTS=OFF \
  -DVORDALIN_SANITIZE=address,undefined >/dev/null
cmake --build "$build" --target "${targets[@]}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Inputs that broke a target are kept with the build, to be replayed by passing the file.
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"

failed=()
for target in "${targets[@]}"; do
  mkdir -p "$work/$target"
  dict=()
  if [ "$target" != FormatGeneral15Fuzz ]; then dict=(-dict="$root/fuzz/IntegerText.dict"); fi
  echo "== $target: ${seconds}s"
  # A hang is a fault too: no input may take more than 10 seconds.
  if "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$artifacts/$target-" "${dict[@]}" "$@" \
      "$work/$target" "$root/fuzz/corpus/$target" >"$work/$target.log" 2>&1; then
    # The executions: the final statistics, or with -fork=N the last progress line.
    grep -E '^(stat::number_of_executed_units|#[0-9]+:)' "$work/$target.log" | tail -n 1 |
      sed "s/^/$target /"
  else
    tail -n 40 "$work/$target.log"
    failed+=("$target")
  fi
done

if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzzing found faults in: ${failed[*]} (inputs in $artifacts)" >&2
  exit 1
fi
echo "fuzzing clean"
