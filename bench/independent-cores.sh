#!/usr/bin/env bash
# The one-worker count at N (default 3·10^7) alone on the first allowed CPU, then as
# independent processes, one pinned to each allowed CPU, all at once: how much the machine
# itself slows a core when every core is busy. bench/independent-cores.sh BENCH [N]
set -euo pipefail
bench=$1 N=${2:-30000000}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
mapfile -t cpus < <(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' |
  awk -F- '{ for (c = $1; c <= ($2 == "" ? $1 : $2); ++c) print c }')
run() {  # cpu, output file: the real time of one run, in seconds
  taskset -c "$1" "$bench" --benchmark_filter="^Fast/$N/1/" --benchmark_min_time=0 \
    --benchmark_out="$2" --benchmark_out_format=csv >/dev/null 2>&1
}
seconds() { awk -F, '/^"Fast/ { print $3 / 1e9 }' "$1"; }
run "${cpus[0]}" "$out/alone.csv"
alone=$(seconds "$out/alone.csv")
for cpu in "${cpus[@]}"; do run "$cpu" "$out/cpu$cpu.csv" & done
wait
all=$(for cpu in "${cpus[@]}"; do seconds "$out/cpu$cpu.csv"; done |
  awk '{ s += $1; if ($1 > m) m = $1 } END { printf "%.3f %.3f", s / NR, m }')
read -r mean slowest <<<"$all"
printf 'N = %s, one worker: alone %.3f s; %d at once: mean %.3f s, slowest %.3f s\n' \
  "$N" "$alone" "${#cpus[@]}" "$mean" "$slowest"
awk -v a="$alone" -v m="$mean" 'BEGIN { printf "each core at %.2f of its rate alone\n", a / m }'
