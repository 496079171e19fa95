#!/usr/bin/env bash
# Runs one libFuzzer target for a while over its seed corpus; builds the fuzz build folder
# (clang, -fsanitize=fuzzer,address,undefined) when needed.
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
#   scripts/fuzz.sh --list          the targets
#   QVS_FUZZ_DIR  build folder (default build/fuzz)
# New inputs go to build/fuzz/corpus/TARGET; a crash is written there as crash-* and the run
# stops. Copy an input worth keeping into fuzz/corpus/TARGET.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${QVS_FUZZ_DIR:-build/fuzz}

targets() { sed -n 's/^ *qvs_add_fuzzer(\([a-z_0-9]*\).*/\1/p' fuzz/CMakeLists.txt; }
if [ "${1:-}" = --list ]; then targets; exit 0; fi
if [ $# -lt 2 ]; then
  echo "usage: scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]  (targets: $(targets | tr '\n' ' '))" >&2
  exit 2
fi
target=$1 seconds=$2
shift 2
targets | grep -qx "$target" || { echo "no fuzz target $target (see --list)" >&2; exit 2; }

if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQVS_FUZZ=ON -DQVS_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target "$target" >/dev/null ||
  { echo "cannot build $target (is the code it fuzzes in this tree?)" >&2; exit 1; }

work="$build/corpus/$target"
mkdir -p "$work"
work=$(realpath "$work")
run=(nice -n "${QVS_FUZZ_NICE:-19}" "$(realpath "$build/fuzz/$target")" -max_total_time="$seconds"
  -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$work/" "$@"
  "$work" "$(realpath "fuzz/corpus/$target")")
# Nothing a target does may reach a network (the HTTP reply target talks to a local socket of
# its own): in a private network namespace when one can be made.
if unshare -n true 2>/dev/null; then
  run=(unshare -n bash -c 'ip link set lo up && exec "$@"' bash "${run[@]}")
fi
# With autogroup scheduling (most kernels) niceness only counts inside a session, and a run
# would take a whole core from a build beside it: it gets a session of its own at the same
# niceness. Ctrl+C and TERM still reach it.
if [ "$(cat /proc/sys/kernel/sched_autogroup_enabled 2>/dev/null)" = 1 ]; then
  setsid bash -c 'echo "$0" > /proc/self/autogroup 2>/dev/null; exec "$@"' "${QVS_FUZZ_NICE:-19}" "${run[@]}" &
  child=$!
  trap 'kill -INT "$child" 2>/dev/null' INT TERM
  status=0
  while kill -0 "$child" 2>/dev/null; do wait "$child" || status=$?; done
  exit "$status"
fi
exec "${run[@]}"
