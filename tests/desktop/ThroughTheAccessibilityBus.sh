#!/usr/bin/env bash
# The real program on an X server, on an accessibility bus of its own with the registry
# running, read by a client outside it the way a screen reader reads it.
#   Usage: ThroughTheAccessibilityBus.sh PROGRAM CLIENT   (on an X server)
set -euo pipefail
if [ -z "${VORDALIN_OWN_SESSION:-}" ]; then
  export VORDALIN_OWN_SESSION=1
  exec dbus-run-session -- bash "$0" "$@"
fi
program=$1 client=$2

/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!
# Qt offers the tree only when something asks for it, unless told to always.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LC_ALL=ru_RU.UTF-8 "$program" &
pid=$!
trap 'kill "$pid" "$launcher" 2>/dev/null || true' EXIT
# Debian's python3, which has the AT-SPI bindings.
/usr/bin/python3 "$client"
