# shellcheck shell=bash
# Shared by the project's scripts: build-tree setup and test runs.

cpu_count() { nproc 2>/dev/null || echo 2; }

stage() { printf '\n=== %s ===\n' "$*"; }

# configure DIR [cmake options…]: a Ninja tree in DIR, reconfigured when it exists. Within a
# job pool its compiles and links wait for the pool's tokens.
configure() {
  local dir=$1 pooled=()
  shift
  if [ -n "${VORDALIN_JOB_POOL:-}" ]; then
    pooled=(-DCMAKE_CXX_COMPILER_LAUNCHER="$PWD/scripts/job-slot.sh"
      -DCMAKE_CXX_LINKER_LAUNCHER="$PWD/scripts/job-slot.sh")
  fi
  mkdir -p "$dir"
  cmake -S . -B "$dir" -G Ninja "${pooled[@]}" "$@" >"$dir/configure.log" 2>&1 || {
    cat "$dir/configure.log"
    return 1
  }
}

# build DIR [cmake --build options…]: within a job pool, as many jobs as the pool has tokens,
# the pool deciding how many run at once across all trees.
build() {
  local dir=$1 jobs=()
  shift
  [ -z "${VORDALIN_JOB_POOL_SIZE:-}" ] || jobs=(-j "$VORDALIN_JOB_POOL_SIZE")
  cmake --build "$dir" "${jobs[@]}" "$@"
}

# start_job_pool FIFO TOKENS: a pool of job tokens for scripts/job-slot.sh, for this shell's
# builds and their children's, open for as long as this shell runs.
start_job_pool() {
  local fifo=$1 tokens=$2
  rm -f "$fifo"
  mkfifo "$fifo"
  exec {job_pool}<>"$fifo"
  printf '%*s' "$tokens" '' | tr ' ' + >&"$job_pool"
  export VORDALIN_JOB_POOL=$fifo VORDALIN_JOB_POOL_SIZE=$tokens
}

# install_missing PACKAGE…: installs through apt-get those not installed yet, in one dpkg query.
# A package named with its architecture (libgmp-dev:arm64) counts for that architecture alone,
# any other for this machine's own or as architecture-independent: on a multi-arch system
# copies for other architectures may sit beside it.
install_missing() {
  local native name arch status package missing=()
  local -A installed
  native=$(dpkg --print-architecture)
  while read -r name arch status; do
    [ "$status" != "install ok installed" ] || installed[$name:$arch]=1
  done < <(dpkg-query -W --showformat='${Package} ${Architecture} ${Status}\n' "${@%%:*}" \
    2>/dev/null || true)
  for package in "$@"; do
    case $package in
      *:*) [ -n "${installed[$package]:-}" ] ;;
      *) [ -n "${installed[$package:$native]:-}${installed[$package:all]:-}" ] ;;
    esac || missing+=("$package")
  done
  [ ${#missing[@]} -ne 0 ] || return 0
  echo "Installing: ${missing[*]}"
  as_root apt-get update -qq
  as_root env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# as_root COMMAND…: through sudo unless this is root already.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# Tests run by run_ctest so far, across all its calls.
tests_run=0

# run_ctest DIR [ctest options…]: every test in parallel, but for the slow ones a tree
# configured with VORDALIN_SLOW_TESTS has. Fails as ctest does, even where the caller's
# errexit is ignored (in a condition, say).
run_ctest() {
  local dir=$1
  shift
  ctest --test-dir "$dir" --output-on-failure -j "$(cpu_count)" -LE slow "$@" |
    tee "$dir/ctest.log" || return
  count_passed "$dir"
}

# count_passed DIR: adds the tests of the last clean run_ctest in DIR, made by this shell or
# another script, to tests_run.
count_passed() {
  local dir=$1 ran
  ran=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$dir/ctest.log" \
    2>/dev/null || true)
  tests_run=$((tests_run + ${ran:-0}))
}

# configure_arm64_tree DIR: the calculation and its suites cross-built for aarch64, to run
# under QEMU.
configure_arm64_tree() {
  configure "$1" -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DVORDALIN_WERROR=ON \
    -DVORDALIN_BUILD_UI=OFF
}

# The cross compiler, QEMU, and the arm64 libraries through dpkg's multi-arch.
install_arm64_deps() {
  dpkg --print-foreign-architectures | grep -qx arm64 || as_root dpkg --add-architecture arm64
  install_missing g++-aarch64-linux-gnu qemu-user libgtest-dev:arm64 libmpfr-dev:arm64 \
    libgmp-dev:arm64
}

# The fuzz targets' tree, and the targets, one a line.
# shellcheck disable=SC2034  # read by the scripts that source this file
fuzz_dir=build-fuzz
fuzz_targets() { printf '%s\n' StrToIntFuzz ShowPrimeShareFuzz FormatGeneral15Fuzz; }

# configure_fuzz_tree DIR, build_fuzz_tree DIR: the fuzz targets built by clang under
# AddressSanitizer and UndefinedBehaviorSanitizer.
configure_fuzz_tree() {
  configure "$1" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORDALIN_BUILD_FUZZ=ON -DVORDALIN_BUILD_UI=OFF -DVORDALIN_BUILD_TESTS=OFF \
    -DVORDALIN_SANITIZE=address,undefined
}
build_fuzz_tree() {
  local targets
  mapfile -t targets < <(fuzz_targets)
  build "$1" --target "${targets[@]}"
}
