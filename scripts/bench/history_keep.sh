#!/usr/bin/env bash
# Times keeping a sent configuration in the history (THistoryStore::Keep, the durable write every
# send, get and fleet send makes) into an empty history and into full ones of 10 and 100 entries,
# on the disk of the temporary folder ($TMPDIR).
#   QVS_BENCH_BUILD_DIR  release build folder (default build/bench)
#   RUNS                 keeps per history (default 50)
set -euo pipefail
cd "$(dirname "$0")/../.."
runs=${RUNS:-50}
. scripts/bench/bench_build.sh
bench_build qvs_history

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
read -ra qt_flags <<<"$(pkg-config --cflags --libs Qt6Core)"
c++ -O2 -std=c++20 -fPIC -Isrc/history scripts/bench/history_keep_bench.cpp \
  "$build/src/history/libqvs_history.a" "$build/src/base/libqvs_base.a" "${qt_flags[@]}" -o "$dir/bench"
"$dir/bench" "$dir/history" "$runs"
