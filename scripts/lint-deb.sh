#!/usr/bin/env bash
# Debian's package checker on a .deb, with its standard profile: succeeds only when it has
# nothing to say, neither error nor warning.   Usage: scripts/lint-deb.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "$1")

# lintian warns when it runs as root, so root hands it to an unprivileged user.
lint=(lintian --fail-on error,warning "$deb")
if [ "$(id -u)" -eq 0 ]; then
  chmod a+r "$deb"
  lint=(runuser -u nobody -- env HOME=/tmp "${lint[@]}")
fi
said=$("${lint[@]}" 2>&1) || { printf '%s\n' "$said"; echo "lintian: failed"; exit 1; }
[ -z "$said" ] || { printf '%s\n' "$said"; echo "lintian: not clean"; exit 1; }
echo "lintian: clean ($(basename "$deb"))"
