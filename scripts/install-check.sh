#!/usr/bin/env bash
# Installs the package into a fresh minimal Debian 12 root, as on a new user's machine, and
# checks that the window comes up there: apt-get installs the .deb and whatever it pulls in,
# nothing else; then an X server and xdotool, for the check alone, type 1000 and Enter, and a
# picture of the screen must show the prompt and the share line. Needs root and the network.
#   Usage: scripts/install-check.sh [PACKAGE.deb [WORK_DIR]]
#   (defaults: the one in build/package, and build/install-check)
set -euo pipefail
self=$(realpath "$0")
cd "$(dirname "$self")/.."

deb=$(realpath "${1:-$(echo build/package/vordalin_*.deb)}")
work=$(realpath -m "${2:-build/install-check}")
[ -f "$deb" ] || { echo "No package: make one with scripts/package.sh"; exit 1; }
[ "$(id -u)" -eq 0 ] || exec sudo "$self" "$deb" "$work"

# The archive this machine installs Debian 12 from, in either form of apt's sources.
mirror() {
  awk 'BEGIN { RS = "" }
       /(^|\n)Types:[^\n]*deb/ && /(^|\n)Suites:[^\n]*bookworm( |\n|$)/ {
         if (match($0, /(^|\n)URIs: *[^ \n]+/)) {
           uri = substr($0, RSTART, RLENGTH); sub(/.*URIs: */, "", uri); print uri; exit
         }
       }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true
  awk '$1 == "deb" { for (i = 2; i < NF; i++) if ($i !~ /^\[/ && $(i + 1) == "bookworm") { print $i; exit } }' \
    /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true
}
archive=${VORDALIN_MIRROR:-$(mirror | head -1)}
[ -n "$archive" ] || { echo "No Debian 12 archive in apt's sources; set VORDALIN_MIRROR"; exit 1; }

root=$work/root
log=$work/log
mkdir -p "$work"
mounted=()
pids=()
host_lock=""
passed=""
cleanup() {
  # The window before its X server.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}" || true; done
  [ -z "$host_lock" ] || rm -f "$host_lock"
  # A root that passed is of no further use; one that failed is kept to look into.
  if [ -n "$passed" ] && ! findmnt -rn -o TARGET | grep -q "^$root/"; then rm -rf "$root"; fi
}
trap cleanup EXIT
# A command inside the root, with a clean environment; started in the background its process
# id is the command's own, as chroot and env replace themselves with it.
in_root=(chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root)
in_root() { "${in_root[@]}" "$@"; }
note() { echo "$*" | tee -a "$work/result.txt"; }
: >"$work/result.txt"
: >"$log"

# A root left by an earlier run goes, unless something is still mounted in it.
if [ -d "$root" ]; then
  ! findmnt -rn -o TARGET | grep -q "^$root/" || { echo "$root still has mounts"; exit 1; }
  rm -rf "$root"
fi

SECONDS=0
debootstrap --variant=minbase bookworm "$root" "$archive" >>"$log" 2>&1 ||
  { tail -20 "$log"; exit 1; }
note "debootstrap --variant=minbase bookworm: ${SECONDS} s, $(in_root dpkg-query -W | wc -l) packages"

for fs in proc sys dev; do
  mount --bind "/$fs" "$root/$fs"
  mounted+=("$root/$fs")
done
# No service starts inside the root.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"

in_root dpkg-query -W --showformat="\${Package}\n" | sort >"$work/before.txt"
cp "$deb" "$root/tmp/"
SECONDS=0
in_root apt-get update >>"$log" 2>&1
in_root sh -c "cd /tmp && DEBIAN_FRONTEND=noninteractive apt-get install -y ./$(basename "$deb")" \
  >>"$log" 2>&1 || { tail -20 "$log"; exit 1; }
in_root dpkg-query -W --showformat="\${Package}\n" | sort >"$work/after.txt"
pulled=$(comm -13 "$work/before.txt" "$work/after.txt" | wc -l)
size=$(in_root du -sm /usr | cut -f1)
note "apt-get install ./$(basename "$deb"): ${SECONDS} s, $pulled packages with vordalin, /usr now $size MB"
in_root dpkg-query -W --showformat="\${Status}" vordalin | grep -q 'install ok installed'

# For the check alone, after the package's own dependencies are counted.
in_root sh -c 'DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends xvfb xdotool' \
  >>"$log" 2>&1 || { tail -20 "$log"; exit 1; }

# A display no X server of this machine uses, reserved by its lock file the way xvfb-run looks
# for one: the root's server shares the host's abstract sockets.
n=150
while [ -e "/tmp/.X$n-lock" ] || [ -e "$root/tmp/.X$n-lock" ]; do n=$((n + 1)); done
printf '%10d\n' $$ >"/tmp/.X$n-lock"
host_lock=/tmp/.X$n-lock
display=:$n
mkdir -p "$root/tmp/screen"
"${in_root[@]}" Xvfb "$display" -screen 0 1024x768x24 -fbdir /tmp/screen -nolisten tcp >>"$log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$root/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
[ -S "$root/tmp/.X11-unix/X$n" ] || { echo "The X server did not start"; tail "$log"; exit 1; }
x() { in_root DISPLAY="$display" "$@"; }

SECONDS=0
"${in_root[@]}" DISPLAY="$display" vordalin >"$work/vordalin.log" 2>&1 &
pids+=($!)
window=$(timeout 30 "${in_root[@]}" DISPLAY="$display" \
  xdotool search --sync --onlyvisible --class vordalin | head -1) || true
[ -n "$window" ] || { echo "No window within 30 s"; cat "$work/vordalin.log"; exit 1; }
note "window mapped after ${SECONDS} s: $(x xdotool getwindowname "$window")"
eval "$(x xdotool getwindowgeometry --shell "$window")"
x xdotool windowfocus --sync "$window"
x xdotool type --delay 50 1000
x xdotool key Return

# The darkest and the lightest grey of a region of the screen: text is near black on light.
grey() {  # REGION  (width x height + left + top)
  convert "xwd:$root/tmp/screen/Xvfb_screen0" -crop "$1" -colorspace Gray \
    -format '%[fx:int(255*minima)] %[fx:int(255*maxima)]' info:
}
region() { echo "$1x$2+$((X + $3))+$((Y + $4))"; }  # W H LEFT TOP within the window
for _ in $(seq 50); do
  read -r share_dark _ <<<"$(grey "$(region 360 28 16 250)")"
  [ "$share_dark" -lt 100 ] && break
  sleep 0.2
done
read -r prompt_dark prompt_light <<<"$(grey "$(region 560 20 32 26)")"
convert "xwd:$root/tmp/screen/Xvfb_screen0" -crop "${WIDTH}x${HEIGHT}+$X+$Y" "$work/window.png"
note "window ${WIDTH}x${HEIGHT} at $X,$Y; prompt darkest $prompt_dark on $prompt_light;" \
  "share line darkest $share_dark after 1000 and Enter (picture: $work/window.png)"
if ! { [ "$prompt_dark" -lt 100 ] && [ "$prompt_light" -gt 150 ] && [ "$share_dark" -lt 100 ]; }; then
  echo "The window is not drawn as it should be"
  exit 1
fi
note "install check passed"
passed=1
