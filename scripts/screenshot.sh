#!/usr/bin/env bash
# Shows the window on a virtual X server, types 1000 and Enter through the server and saves
# a picture of the window.   Usage: scripts/screenshot.sh [PROGRAM [PICTURE]]
# PROGRAM defaults to the release build's, PICTURE to docs/screenshot.png.
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")/.."

program=$(realpath "${1:-build/release/ui/vordalin}")
picture=$(realpath -m "${2:-docs/screenshot.png}")

if [ -z "${VORDALIN_SCREENSHOT_SERVER:-}" ]; then
  export VORDALIN_SCREENSHOT_SERVER=1
  exec bash scripts/with-xvfb.sh bash "$self" "$program" "$picture"
fi

# No locale of the user's on this server: a Russian system writes the share with a comma.
LC_ALL=ru_RU.UTF-8 "$program" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT

window=$(timeout 20 xdotool search --sync --onlyvisible --class vordalin)
# There is no window manager to hand the window the keyboard.
xdotool windowfocus --sync "$window"
xdotool type --delay 50 1000
xdotool key Return
# The lines come when the count ends: take pictures until the share line, the last one, is
# drawn (its region holds near-black text), for ten seconds at most.
for _ in $(seq 50); do
  import -window "$window" "$picture"
  darkest=$(convert "$picture" -crop 360x28+16+250 -colorspace Gray -format '%[fx:int(255*minima)]' info:)
  [ "$darkest" -lt 100 ] && break
  sleep 0.2
done
