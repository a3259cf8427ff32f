#!/usr/bin/env bash
# compiler, repository root, calc library, output dir [, emulator and its options]: compiles
# UsesCalc.cpp the way a program outside the project would and runs it, through the emulator
# when the build is for another machine.
set -euo pipefail
compiler=$1 root=$2 library=$3 out=$4
shift 4
"$compiler" -std=c++20 -Wall -Wextra -Wpedantic -Werror -I"$root" \
  "$root/tests/outside/UsesCalc.cpp" "$library" -pthread -o "$out/uses-calc"
"$@" "$out/uses-calc"
