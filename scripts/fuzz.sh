#!/usr/bin/env bash
# Builds the libFuzzer targets under AddressSanitizer and UndefinedBehaviorSanitizer and runs
# them side by side for a bounded time each, starting from their committed seeds. New inputs go
# to a temporary folder, so the committed seeds stay as they are. Fails if any target finds a
# fault.
#
#   scripts/fuzz.sh [seconds-per-target [extra libFuzzer flags…]]     (default 30 seconds)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

seconds="${1:-30}"
shift || true
root=$PWD
build="$root/$fuzz_dir"

configure_fuzz_tree "$build"
build_fuzz_tree "$build"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Inputs that broke a target are kept with the build, to be replayed by passing the file.
artifacts="$build/fuzz-artifacts"
mkdir -p "$artifacts"

# fuzz TARGET [libFuzzer flags…]: one target's run, its log in the work folder.
fuzz() {
  local target=$1 dict=()
  shift
  mkdir -p "$work/$target"
  if [ "$target" != FormatGeneral15Fuzz ]; then dict=(-dict="$root/fuzz/IntegerText.dict"); fi
  # A hang is a fault too: no input may take more than 10 seconds.
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$target-" "${dict[@]}" "$@" \
    "$work/$target" "$root/fuzz/corpus/$target" >"$work/$target.log" 2>&1
}

mapfile -t targets < <(fuzz_targets)
declare -A running
for target in "${targets[@]}"; do
  echo "== $target: ${seconds}s"
  fuzz "$target" "$@" &
  running[$target]=$!
done

failed=()
for target in "${targets[@]}"; do
  if wait "${running[$target]}"; then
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
