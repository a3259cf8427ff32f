#!/usr/bin/env bash
# Installs what is missing, builds the release and makes the Debian package, which lintian
# must pass clean.   Usage: scripts/package.sh [BUILD_DIR]   (default build/package)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

dir=${1:-build/package}
bash scripts/install-deps.sh
configure "$dir" -DCMAKE_BUILD_TYPE=Release -DVORDALIN_BUILD_TESTS=OFF
cmake --build "$dir"
rm -f "$dir"/vordalin_*.deb
(cd "$dir" && cpack -G DEB >cpack.log) || { cat "$dir/cpack.log"; exit 1; }
deb=$(echo "$dir"/vordalin_*.deb)
bash scripts/lint-deb.sh "$deb"
echo "$deb"
