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

# Tests run by run_ctest so far, across all its calls.
tests_run=0

# run_ctest DIR [ctest options…]: every test not labelled slow, in parallel.
run_ctest() {
  local dir=$1
  shift
  ctest --test-dir "$dir" --output-on-failure -j "$(cpu_count)" -LE slow "$@" |
    tee "$dir/ctest.log"
  local ran
  ran=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$dir/ctest.log")
  tests_run=$((tests_run + ${ran:-0}))
}
