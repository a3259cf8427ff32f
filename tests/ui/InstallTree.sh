#!/usr/bin/env bash
# `cmake --install` places the program, its desktop entry, its AppStream metainfo, its icons,
# its manual pages and its licence and changelog, and the installed entry and metainfo pass
# their validators without a remark.   Usage: InstallTree.sh CMAKE BUILD_DIR WORK_DIR
set -euo pipefail
cmake=$1 build=$2 prefix=$3/prefix
rm -rf "$prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

id=org.vordalin.vordalin
for f in bin/vordalin share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
         share/icons/hicolor/scalable/apps/$id.svg share/man/man1/vordalin.1.gz \
         share/man/ru/man1/vordalin.1.gz share/doc/vordalin/copyright \
         share/doc/vordalin/changelog.gz; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
[ -x "$prefix/bin/vordalin" ]
for size in 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x$size" ] || { echo "not $size px: $icon"; exit 1; }
done

# The validators print their remarks and still succeed on some: any remark fails here.
remarks=$(desktop-file-validate "$prefix/share/applications/$id.desktop" 2>&1) || true
[ -z "$remarks" ] || { echo "desktop-file-validate: $remarks"; exit 1; }
appstream() {  # LOG COMMAND TARGET
  appstreamcli "$2" --pedantic --no-net "$3" | tee "$1"
  if grep -E '^ *[EWIP]: ' "$1"; then
    exit 1
  fi
}
appstream "$3/appstream.log" validate "$prefix/share/metainfo/$id.metainfo.xml"
# The installed tree as software centres read it: the launchable must name a desktop entry
# that is there, letter case and all.
appstream "$3/appstream-tree.log" validate-tree "$prefix"
