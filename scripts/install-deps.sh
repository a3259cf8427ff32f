#!/usr/bin/env bash
# Installs from Debian's archive whatever the build, the window and the tests need.
# Packages already present are left alone, so a second run costs one dpkg query.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev clang-format
  libgtest-dev libgmock-dev libbenchmark-dev libmpfr-dev libgmp-dev
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libgl-dev qt6-translations-l10n
  fonts-liberation appstream desktop-file-utils
  xvfb xauth xdotool x11-apps x11-utils imagemagick openbox
  dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  lintian groff man-db debootstrap shellcheck
)

# A package counts as present when its copy for this machine's own architecture (or its one
# architecture-independent copy) is installed; on a multi-arch system other architectures'
# copies may sit beside it, installed or not.
native=$(dpkg --print-architecture)
declare -A present
while read -r name arch status; do
  if [[ ($arch == "$native" || $arch == all) && $status == "install ok installed" ]]; then
    present[$name]=1
  fi
done < <(dpkg-query -W --showformat='${Package} ${Architecture} ${Status}\n' "${packages[@]}" \
  2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${present[$p]:-}" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
