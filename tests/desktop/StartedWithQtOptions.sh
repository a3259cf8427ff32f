#!/usr/bin/env bash
# The real program on an X server, started with Qt's own options: the program takes no
# arguments, so its window keeps its caption, place, size and colours; and the task bar's
# label for it, the window's icon text, is the application title.
#   Usage: StartedWithQtOptions.sh PROGRAM CAPTION TITLE WORK_DIR   (on an X server)
set -euo pipefail
program=$1 caption=$2 title=$3 work=$4
mkdir -p "$work"
red=$work/red.qss
echo 'QWidget { background: rgb(255, 0, 0); }' >"$red"

"$program" -qwindowtitle XYZ -stylesheet "$red" -qwindowgeometry 300x200+400+300 &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
window=$(timeout 20 xdotool search --sync --onlyvisible --class vordalin)

failed=0
expect() {  # WHAT ACTUAL EXPECTED
  if [ "$2" = "$3" ]; then
    echo "$1: $2"
  else
    echo "$1: '$2', expected '$3'"
    failed=1
  fi
}
# xprop writes text as octal escapes unless its locale is UTF-8, and the caller's may be C or
# one that is named but not installed.
property() {
  LC_ALL=C.UTF-8 xprop -id "$window" -notype "$1" | sed -n 's/^[^=]*= "\(.*\)"$/\1/p'
}
# "X,Y WxH"
geometry() {
  xdotool getwindowgeometry "$window" |
    sed -n 's/^ *\(Position\|Geometry\): \([^ ]*\).*/\2/p' | paste -sd ' '
}

expect "caption" "$(property _NET_WM_NAME)" "$caption"
expect "icon text" "$(property _NET_WM_ICON_NAME)" "$title"
# No window manager here: the window sits where the program puts it, at its designed size.
expect "place and size" "$(geometry)" "55,72 705x410"
picture=$work/window.png
import -window "$window" "$picture"
background=$(convert "$picture" -format '%[pixel:p{5,5}]' info:)
if [ "$background" = "srgb(255,0,0)" ]; then
  echo "background: red, from the style sheet"
  failed=1
else
  echo "background: $background"
fi
exit "$failed"
