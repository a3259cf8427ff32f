#!/usr/bin/env bash
# Every shell script of the repository passes shellcheck without a single remark.
#   Usage: ShellScripts.sh SOURCE_DIR
set -euo pipefail
cd "$1"
# The tracked scripts; outside a git checkout (or one git will not read), those in the tree.
if git ls-files --error-unmatch .ci/run >/dev/null 2>&1; then
  mapfile -t scripts < <(git ls-files '*.sh' .ci/run)
else
  mapfile -t scripts < <(find . -name 'build*' -prune -o \( -name '*.sh' -o -path ./.ci/run \) -print)
fi
shellcheck "${scripts[@]}"
echo "shellcheck: ${#scripts[@]} scripts clean"
