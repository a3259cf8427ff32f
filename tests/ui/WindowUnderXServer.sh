#!/usr/bin/env bash
# The window on a real (virtual) X server: 1000 and Enter typed through the server, then the
# picture of the window must show the field's digits and the three result lines.
#   Usage: WindowUnderXServer.sh SCREENSHOT_SCRIPT PROGRAM WORK_DIR
set -euo pipefail
screenshot_script=$1 program=$2 work=$3
mkdir -p "$work"
picture=$work/window.png
rm -f "$picture"

bash "$screenshot_script" "$program" "$picture"

size=$(identify -format '%wx%h' "$picture")
[ "$size" = 705x410 ] || { echo "window is $size, not 705x410"; exit 1; }

# The darkest grey in a region: text drawn there is near black, the background is light.
darkest() { convert "$picture" -crop "$1" -colorspace Gray -format '%[fx:int(255*minima)]' info:; }
check() {  # NAME REGION
  local level
  level=$(darkest "$2")
  echo "$1 ($2): darkest $level"
  [ "$level" -lt 100 ]
}
blank() {  # NAME REGION
  local level
  level=$(darkest "$2")
  echo "$1 ($2): darkest $level"
  [ "$level" -gt 150 ]
}

check "prompt" 560x20+32+26
check "digits in the field" 180x40+226+69
check "count line" 480x16+16+146
check "percentage line" 300x20+16+194
check "share line" 360x28+16+250
# Nothing is drawn below the results once the count has ended: the progress bar is hidden.
blank "below the results" 680x90+10+300
