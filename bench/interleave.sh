#!/usr/bin/env bash
# Runs two benchmark binaries in turn, `rounds` times each, with the same arguments, so that
# both meet the same load: bench/interleave.sh OLD NEW ROUNDS [benchmark arguments…].
# Prints each run's case, real time and label, marked with the binary it came from.
set -euo pipefail
old=$1 new=$2 rounds=$3
shift 3
for ((round = 1; round <= rounds; ++round)); do
  for binary in "$old" "$new"; do
    name=$([[ $binary == "$old" ]] && echo old || echo new)
    # Older builds colour their table even in a pipe.
    "$binary" "$@" 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g' |
      awk -v name="$name" -v round="$round" '/^(Fast|Plain|Shown)\// { print name, round, $0 }'
  done
done
