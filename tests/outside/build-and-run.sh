#!/usr/bin/env bash
# compiler, repository root, calc library, output dir: compiles UsesCalc.cpp the way a program
# outside the project would and runs it.
set -euo pipefail
compiler=$1 root=$2 library=$3 out=$4
"$compiler" -std=c++20 -Wall -Wextra -Wpedantic -Werror -I"$root" \
  "$root/tests/outside/UsesCalc.cpp" "$library" -pthread -o "$out/uses-calc"
"$out/uses-calc"
