#!/usr/bin/env bash
# The real program started with no display named: it says so in Russian and in English, tells
# how to run it on a virtual X server, and ends with status 1 instead of Qt's abort.
#   Usage: WithoutADisplay.sh PROGRAM
set -uo pipefail
program=$1

messages=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" 2>&1 >/dev/null)
status=$?
printf '%s\n' "$messages"

failed=0
if [ "$status" -ne 1 ]; then
  echo "status $status, expected 1"
  failed=1
fi
for expected in "дисплей не найден" "no display found" "xvfb-run -a vordalin"; do
  if ! grep -qF -- "$expected" <<<"$messages"; then
    echo "missing: $expected"
    failed=1
  fi
done
if grep -qF "Reinstalling" <<<"$messages"; then
  echo "Qt's advice to reinstall is still there"
  failed=1
fi
exit "$failed"
