#!/usr/bin/env bash
# The real program started where it cannot open its window: no display named, an X display
# that no server answers, a Wayland socket that is not there. Each time it says what is wrong
# and what to do, in Russian and in English, names the display it tried, and ends with status 1
# instead of Qt's abort; none of it sends a desktop user to a virtual X server nobody sees.
#   Usage: WithoutADisplay.sh PROGRAM
set -uo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A display number no server holds: its socket is missing and nothing listens on its port.
free_display() {
  local n
  for ((n = 90; n < 200; n++)); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { echo ":$n"; return; }
  done
}
absent=$(free_display)

failed=0
# NAME, the words both languages must hold (a | between them), then the environment
run_case() {
  local name=$1 named=$2
  shift 2
  local messages status
  messages=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_SESSION_TYPE \
    XDG_RUNTIME_DIR="$work" "$@" timeout 20 "$program" 2>&1 >/dev/null)
  status=$?
  echo "--- $name"
  printf '%s\n' "$messages"
  fail() { echo "FAIL ($name): $*"; failed=1; }
  [ "$status" -eq 1 ] || fail "status $status, expected 1"
  local expected
  IFS='|' read -r -a expected <<<"$named"
  for text in "${expected[@]}" "графического сеанса рабочего стола" \
              "graphical desktop session"; do
    grep -qF -- "$text" <<<"$messages" || fail "missing: $text"
  done
  # Two lines, one a language, and nothing of Qt's own.
  [ "$(wc -l <<<"$messages")" -eq 2 ] || fail "not the two lines"
  for wrong in xvfb-run Reinstalling "platform plugin" Аварийный; do
    if grep -qiF -- "$wrong" <<<"$messages"; then fail "says: $wrong"; fi
  done
}

run_case "nothing named" "дисплей не задан|no display is set"
run_case "DISPLAY set empty, as naming none" "дисплей не задан|no display is set" DISPLAY=
run_case "an X display no server answers" \
  "не удалось открыть окно на дисплее (DISPLAY=$absent)|cannot open the window on the display (DISPLAY=$absent)" \
  DISPLAY="$absent"
run_case "a Wayland socket that is not there" \
  "не удалось открыть окно на дисплее (WAYLAND_DISPLAY=wayland-absent)|cannot open the window on the display (WAYLAND_DISPLAY=wayland-absent)" \
  WAYLAND_DISPLAY=wayland-absent XDG_SESSION_TYPE=wayland
run_case "Wayland asked for by name" \
  "(WAYLAND_DISPLAY=wayland-absent, QT_QPA_PLATFORM=wayland)|(WAYLAND_DISPLAY=wayland-absent, QT_QPA_PLATFORM=wayland)" \
  WAYLAND_DISPLAY=wayland-absent QT_QPA_PLATFORM=wayland
run_case "both named, neither there" \
  "(DISPLAY=$absent, WAYLAND_DISPLAY=wayland-absent)|(DISPLAY=$absent, WAYLAND_DISPLAY=wayland-absent)" \
  DISPLAY="$absent" WAYLAND_DISPLAY=wayland-absent
exit "$failed"
