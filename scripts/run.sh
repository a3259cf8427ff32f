#!/usr/bin/env bash
# Installs what is missing, builds the program and starts its window.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

bash scripts/install-deps.sh
configure build/release -DCMAKE_BUILD_TYPE=Release -DVORDALIN_BUILD_TESTS=OFF
cmake --build build/release --target vordalin

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set)."
  echo "To run the window on a virtual X server:  xvfb-run -a build/release/ui/vordalin"
  exit 1
fi
exec build/release/ui/vordalin "$@"
