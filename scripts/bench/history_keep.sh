#!/usr/bin/env bash
# Times keeping a sent configuration in the history (THistoryStore::Keep, the durable write every
# send, get and fleet send makes) into an empty history and into full ones of 10 and 100 entries,
# on the disk of the temporary folder. Uses a release build in build/release (made when missing).
#   RUNS  keeps per history (default 50)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${QVS_BENCH_BUILD_DIR:-build/release}
runs=${RUNS:-50}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQVS_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j2 --target qvs_history >/dev/null

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
read -ra qt_flags <<<"$(pkg-config --cflags --libs Qt6Core)"
c++ -O2 -std=c++20 -fPIC -Isrc/history scripts/bench/history_keep_bench.cpp \
  "$build/src/history/libqvs_history.a" "$build/src/base/libqvs_base.a" "${qt_flags[@]}" -o "$dir/bench"
"$dir/bench" "$dir/history" "$runs"
