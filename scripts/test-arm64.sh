#!/usr/bin/env bash
# Cross-builds the calculation and its suites for 64-bit ARM and runs them under QEMU: the
# plain C++ trial path and the software extended type as an ARM machine runs them. Installs
# what is missing: the cross compiler, QEMU, and the arm64 libraries through dpkg's
# multi-arch. The window is not built.   Usage: scripts/test-arm64.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

dir=${1:-build/arm64}
bash scripts/install-deps.sh
install_arm64_deps

configure_arm64_tree "$dir"
build "$dir"
run_ctest "$dir"
