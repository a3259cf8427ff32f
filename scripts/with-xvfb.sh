#!/usr/bin/env bash
# Runs a command on a virtual X server of its own, 1024 × 768 at 24 bits unless
# VORDALIN_SCREEN names another size (1280x800), and stops the server once the command ends,
# waiting until it has gone.   Usage: with-xvfb.sh COMMAND…
# The server picks its display itself (-displayfd), taking the first one that no other
# server holds at that moment, so servers started side by side never meet.
set -euo pipefail
[ $# -gt 0 ] || { echo "Usage: with-xvfb.sh COMMAND…" >&2; exit 2; }

work=$(mktemp -d)
server=""
stop() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# Only clients that hold the cookie may connect. The server takes every cookie in its file,
# whatever display it is written for; the clients' file names the display once it is known.
cookie=$(mcookie)
: >"$work/server"
: >"$work/client"
xauth -q -f "$work/server" add :0 MIT-MAGIC-COOKIE-1 "$cookie"
mkfifo "$work/display"
# Without -noreset the server resets each time its last client leaves, and a client that
# connects meanwhile is turned away ("could not connect to display").
Xvfb -displayfd 3 -noreset -auth "$work/server" -screen 0 "${VORDALIN_SCREEN:-1024x768}x24" -nolisten tcp \
  3>"$work/display" >"$work/Xvfb.log" 2>&1 &
server=$!
# The server writes its display's number once it accepts clients, or ends without a word.
if ! read -r -t 30 number <"$work/display"; then
  echo "The X server did not start:" >&2
  cat "$work/Xvfb.log" >&2
  exit 1
fi
export DISPLAY=:$number XAUTHORITY=$work/client
xauth -q -f "$XAUTHORITY" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie"

"$@"
