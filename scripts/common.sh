# shellcheck shell=bash
# Shared by the project's scripts: build-tree setup and test runs.

cpu_count() { nproc 2>/dev/null || echo 2; }

stage() { printf '\n=== %s ===\n' "$*"; }

# configure DIR [cmake options…]: a Ninja tree in DIR, reconfigured when it exists.
configure() {
  local dir=$1
  shift
  mkdir -p "$dir"
  cmake -S . -B "$dir" -G Ninja "$@" >"$dir/configure.log" 2>&1 || {
    cat "$dir/configure.log"
    return 1
  }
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
# configured with VORDALIN_SLOW_TESTS has.
run_ctest() {
  local dir=$1
  shift
  ctest --test-dir "$dir" --output-on-failure -j "$(cpu_count)" -LE slow "$@" |
    tee "$dir/ctest.log"
  count_passed "$dir"
}

# count_passed DIR: adds the tests of the last clean run_ctest in DIR, made by this shell or
# another script, to tests_run.
count_passed() {
  local dir=$1 ran
  ran=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$dir/ctest.log")
  tests_run=$((tests_run + ${ran:-0}))
}
