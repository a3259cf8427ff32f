#!/usr/bin/env bash
# Builds the Debian package from a fresh install of the build tree and has lintian judge it:
# no error, no warning. Every file in it that names the version names this one.
#   Usage: DebianPackage.sh LINT_DEB CPACK CPACK_CONFIG WORK_DIR VERSION RELEASE_DATE
set -euo pipefail
lint_deb=$1 cpack=$2 config=$3 work=$4 version=$5 date=$6
rm -rf "$work"
mkdir -p "$work"
"$cpack" -G DEB --config "$config" -B "$work" >"$work/cpack.log" || { cat "$work/cpack.log"; exit 1; }
debs=("$work"/vordalin_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "expected one package in $work"
  exit 1
fi
deb=${debs[0]}

bash "$lint_deb" "$deb"

[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || { echo "package is not version $version"; exit 1; }
dpkg-deb -x "$deb" "$work/root"
shows() {  # FILE PATTERN: the (possibly gzipped) FILE has a line matching PATTERN
  zgrep -qE "$2" "$work/root/$1" || { echo "$1 does not show version $version of $date"; exit 1; }
}
shows usr/share/doc/vordalin/changelog.gz "^vordalin \\($version\\) "
shows usr/share/man/man1/vordalin.1.gz "^\\.TH VORDALIN 1 $date \"Vordalin $version\""
shows usr/share/man/ru/man1/vordalin.1.gz "^\\.TH VORDALIN 1 $date \"Vordalin $version\""
shows usr/share/metainfo/org.vordalin.vordalin.metainfo.xml "<release version=\"$version\" date=\"$date\""
echo "every file that names the version names $version of $date"
