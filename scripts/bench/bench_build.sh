# shellcheck shell=bash disable=SC2034  # bench_ns is read by the scripts that source this file
# Sourced by the benches that run on a release build with its tests' programs, from the top of the
# tree. `bench_build TARGET...` builds the targets in $QVS_BENCH_BUILD_DIR or build/bench
# (configured when missing), showing the compiler's output only when the build fails, and sets
# `build` to the folder. `bench_ns` holds unshare's options for a network namespace of one's own
# (a user namespace too where unshare -n alone is not allowed).
bench_build() {
  build=${QVS_BENCH_BUILD_DIR:-build/bench}
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  local log
  log=$(mktemp)
  cmake --build "$build" -j2 --target "$@" >"$log" || { cat "$log"; rm -f "$log"; exit 1; }
  rm -f "$log"
}

bench_ns=(-n)
unshare -n true 2>/dev/null || bench_ns=(-rn)
