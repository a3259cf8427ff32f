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

# run_ctest DIR [ctest options…]: every test not labelled slow, in parallel.
run_ctest() {
  local dir=$1
  shift
  ctest --test-dir "$dir" --output-on-failure -j "$(cpu_count)" -LE slow "$@"
}
