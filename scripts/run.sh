#!/usr/bin/env bash
# Installs what is missing, builds the program and starts its window.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

bash scripts/install-deps.sh
configure build/release -DCMAKE_BUILD_TYPE=Release -DVORDALIN_BUILD_TESTS=OFF
cmake --build build/release --target vordalin

# Without a display that answers, the program itself says so, in Russian and English.
exec build/release/ui/vordalin "$@"
