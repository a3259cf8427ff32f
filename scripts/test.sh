#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the suite, the suite again under
# AddressSanitizer with UndefinedBehaviorSanitizer, the threaded parts under ThreadSanitizer,
# the suite on the software extended type, the calculation suite cross-built for aarch64 under
# QEMU, and short fuzzing runs.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

bash scripts/install-deps.sh

stage "Suite"
configure build/test -DVORDALIN_WERROR=ON
cmake --build build/test
run_ctest build/test

stage "Suite under AddressSanitizer and UndefinedBehaviorSanitizer"
configure build/asan -DVORDALIN_WERROR=ON -DCMAKE_BUILD_TYPE=Debug -DVORDALIN_SANITIZE=address,undefined
cmake --build build/asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_ctest build/asan

stage "Threaded count and window under ThreadSanitizer"
configure build/tsan -DVORDALIN_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORDALIN_SANITIZE=thread
cmake --build build/tsan
# GCC 12's ThreadSanitizer aborts ("unexpected memory mapping") on kernels that spread mappings
# over more random bits than it expects (vm.mmap_rnd_bits = 32): its tests run without address
# randomisation wherever the kernel lets it be turned off.
if setarch -R true 2>/dev/null; then
  # shellcheck disable=SC2317  # run_ctest calls it
  ctest() { setarch -R ctest "$@"; }
fi
# Qt's own event dispatcher rather than GLib's, whose synchronisation ThreadSanitizer cannot see.
QT_NO_GLIB=1 TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp" \
  run_ctest build/tsan -L threads
unset -f ctest

stage "Suite on the software extended type"
configure build/soft -DVORDALIN_WERROR=ON -DVORDALIN_SOFT_EXTENDED=ON -DVORDALIN_BUILD_UI=OFF
cmake --build build/soft
run_ctest build/soft

stage "Calculation suite for aarch64 under QEMU"
bash scripts/test-arm64.sh build/arm64
count_passed build/arm64

stage "Fuzzing, ${VORDALIN_FUZZ_SECONDS:-20} s a target"
bash scripts/fuzz.sh "${VORDALIN_FUZZ_SECONDS:-20}"

stage "All tests passed"
echo "$tests_run passed, 0 failed"
