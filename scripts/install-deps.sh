#!/usr/bin/env bash
# Installs from Debian's archive whatever the build, the window and the tests need.
# Packages already present are left alone, so a second run costs one dpkg query.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format
  libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev libgmp-dev libsimde-dev
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libgl-dev qt6-translations-l10n
  fonts-liberation appstream desktop-file-utils
  xvfb xauth xdotool x11-apps x11-utils imagemagick openbox
  dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  lintian groff man-db debootstrap shellcheck
)

install_missing "${packages[@]}"
