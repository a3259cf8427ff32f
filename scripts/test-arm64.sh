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
dpkg --print-foreign-architectures | grep -qx arm64 || as_root dpkg --add-architecture arm64
install_missing g++-aarch64-linux-gnu qemu-user libgtest-dev:arm64 libmpfr-dev:arm64 \
  libgmp-dev:arm64

configure "$dir" -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DVORDALIN_WERROR=ON \
  -DVORDALIN_BUILD_UI=OFF
cmake --build "$dir"
run_ctest "$dir"
