#!/usr/bin/env bash
# The real program on an X server, started with a setting Qt warns about: the warning, held
# back while the display opens, reaches the terminal once, when the window is there.
#   Usage: QtWarningsAtStartUp.sh PROGRAM WORK_DIR   (on an X server)
set -euo pipefail
program=$1 work=$2
mkdir -p "$work"
said=$work/stderr

QT_SCALE_FACTOR_ROUNDING_POLICY=Bogus "$program" 2>"$said" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
timeout 20 xdotool search --sync --onlyvisible --class vordalin >/dev/null
kill "$pid"
wait "$pid" 2>/dev/null || true

cat "$said"
warned=$(grep -cF "Unknown scale factor rounding policy: Bogus" "$said" || true)
[ "$warned" -eq 1 ] || { echo "Qt's warning said $warned times, expected once"; exit 1; }
