#!/usr/bin/env bash
# Debian's package checker on a .deb, with its standard profile: succeeds only when it has
# nothing to say, neither error nor warning.   Usage: scripts/lint-deb.sh PACKAGE.deb
set -euo pipefail
deb=$(realpath "$1")

# In the C locale, which every system has: lintian writes English in any locale, and one that
# is named but not installed would have its perl warn, which here would count as a remark.
lint=(env LC_ALL=C.UTF-8 lintian --fail-on "error,warning")
# lintian warns when it runs as root, so root hands it a copy it may read as an unprivileged
# user, and runs it from the copy's folder: the caller's may be closed to others (root's home
# is 0700).
if [ "$(id -u)" -eq 0 ]; then
  copy=$(mktemp -d)
  trap 'rm -rf "$copy"' EXIT
  cp "$deb" "$copy/"
  chmod -R a+rX "$copy"
  deb=$copy/$(basename "$deb")
  cd "$copy"
  lint=(runuser -u nobody -- env HOME="$copy" "${lint[@]}")
fi
lint+=("$deb")
said=$("${lint[@]}" 2>&1) || { printf '%s\n' "$said"; echo "lintian: failed"; exit 1; }
[ -z "$said" ] || { printf '%s\n' "$said"; echo "lintian: not clean"; exit 1; }
echo "lintian: clean ($(basename "$deb"))"
