#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the suite, the suite again under
# AddressSanitizer with UndefinedBehaviorSanitizer, the threaded parts under ThreadSanitizer,
# the suite on the software extended type, the calculation suite cross-built for aarch64 under
# QEMU, and short fuzzing runs. The trees are configured at once, then built side by side from
# one budget of jobs, each stage's tests running as soon as its tree is built; each stage's
# output follows when it ends, and a table of the stages' times at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

# Microseconds since the epoch: the digits alone, since bash writes the decimal mark of the
# locale (a comma in a Russian one).
now() { echo "${EPOCHREALTIME//[!0-9]/}"; }
seconds_since() { echo $((($(now) - $1 + 500000) / 1000000)); }
started=$(now)

bash scripts/install-deps.sh
install_arm64_deps
packages=$(seconds_since "$started")

configure_suite() { configure build/test -DVORDALIN_WERROR=ON; }
build_suite() { build build/test; }
test_suite() { run_ctest build/test; }

configure_asan() {
  configure build/asan -DVORDALIN_WERROR=ON -DCMAKE_BUILD_TYPE=Debug \
    -DVORDALIN_SANITIZE=address,undefined
}
build_asan() { build build/asan; }
test_asan() {
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_ctest build/asan
}

configure_tsan() {
  configure build/tsan -DVORDALIN_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORDALIN_SANITIZE=thread
}
build_tsan() { build build/tsan --target threaded-tests; }
test_tsan() {
  # GCC 12's ThreadSanitizer aborts ("unexpected memory mapping") on kernels that spread
  # mappings over more random bits than it expects (vm.mmap_rnd_bits = 32): its tests run
  # without address randomisation wherever the kernel lets it be turned off.
  if setarch -R true 2>/dev/null; then
    # shellcheck disable=SC2317  # run_ctest calls it
    ctest() { setarch -R ctest "$@"; }
  fi
  # Qt's own event dispatcher rather than GLib's, whose synchronisation ThreadSanitizer cannot
  # see.
  QT_NO_GLIB=1 TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/scripts/tsan.supp" \
    run_ctest build/tsan -L threads
}

configure_soft() {
  configure build/soft -DVORDALIN_WERROR=ON -DVORDALIN_SOFT_EXTENDED=ON -DVORDALIN_BUILD_UI=OFF
}
build_soft() { build build/soft; }
test_soft() { run_ctest build/soft; }

configure_arm64() { configure_arm64_tree build/arm64; }
build_arm64() { build build/arm64; }
test_arm64() { run_ctest build/arm64; }

configure_fuzz() { configure_fuzz_tree "$fuzz_dir"; }
build_fuzz() { build_fuzz_tree "$fuzz_dir"; }
test_fuzz() { bash scripts/fuzz.sh "${VORDALIN_FUZZ_SECONDS:-20}"; }

# In the order they start building: the longest first, so that it starts its longest files
# while the pool is still free.
stages=(asan suite tsan soft arm64 fuzz)
declare -A title=(
  [suite]="Suite"
  [asan]="Suite under AddressSanitizer and UndefinedBehaviorSanitizer"
  [tsan]="Threaded count and window under ThreadSanitizer"
  [soft]="Suite on the software extended type"
  [arm64]="Calculation suite for aarch64 under QEMU"
  [fuzz]="Fuzzing, ${VORDALIN_FUZZ_SECONDS:-20} s a target"
)

logs=build/test-logs
rm -rf "$logs"
mkdir -p "$logs"

# step STAGE STEP: one step of a stage, its output added to the stage's log and its seconds
# to the stage's times, with a line to say it is done; fails as the step does.
step() {
  local stage=$1 what=$2 from secs
  from=$(now)
  "${what}_$stage" >>"$logs/$stage.log" 2>&1 || return 1
  secs=$(seconds_since "$from")
  echo "$what $secs" >>"$logs/$stage.times"
  say "$stage: $what done in $secs s"
}

# say TEXT: a line, never within another stage's output.
say() {
  {
    flock 9
    echo "$*"
  } 9>"$logs/.output"
}

# show STAGE: the stage's banner and its output, in one piece even while others end.
show() {
  local stage=$1
  {
    flock 9
    stage "${title[$stage]}"
    cat "$logs/$stage.log"
  } 9>"$logs/.output"
}

# Every tree configured at once: each is a few seconds of CMake's checks, mostly one CPU. Its
# compiles and links will take their turns from one pool.
start_job_pool "$PWD/$logs/.job-pool" "${VORDALIN_JOBS:-$(cpu_count)}"
configuring=$(now)
declare -A running
for stage in "${stages[@]}"; do
  step "$stage" configure &
  running[$stage]=$!
done
configured=()
for stage in "${stages[@]}"; do
  if wait "${running[$stage]}"; then configured+=("$stage"); else show "$stage"; fi
done
configure_all=$(seconds_since "$configuring")

for stage in "${configured[@]}"; do
  {
    # In a condition, so that a failed step does not end the subshell (set -e) before the
    # stage's output, which says what failed, is shown.
    status=0
    if ! { step "$stage" build && step "$stage" test; }; then status=1; fi
    show "$stage"
    exit $status
  } &
  running[$stage]=$!
done
failed=()
for stage in "${stages[@]}"; do
  if [[ " ${configured[*]} " != *" $stage "* ]] || ! wait "${running[$stage]}"; then
    failed+=("$stage")
  fi
done

# The table: each stage's own steps, which overlap those of other stages.
stage "Times in seconds (${VORDALIN_JOBS:-$(cpu_count)} jobs at once, $(cpu_count) CPUs)"
printf '%-8s %10s %8s %8s\n' stage configure build test
for stage in "${stages[@]}"; do
  declare -A took=([configure]=- [build]=- [test]=-)
  while read -r what secs; do took[$what]=$secs; done <"$logs/$stage.times" 2>/dev/null || true
  printf '%-8s %10s %8s %8s\n' "$stage" "${took[configure]}" "${took[build]}" "${took[test]}"
done
printf 'packages %s s, all trees configured in %s s, whole command %s s\n' \
  "$packages" "$configure_all" "$(seconds_since "$started")"

for dir in build/test build/asan build/tsan build/soft build/arm64; do count_passed "$dir"; done
if [ ${#failed[@]} -ne 0 ]; then
  stage "Failed: ${failed[*]}"
  exit 1
fi
stage "All tests passed"
echo "$tests_run passed, 0 failed"
