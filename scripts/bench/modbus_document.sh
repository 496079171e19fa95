#!/usr/bin/env bash
# Times the configuration document windows (Modbus, Hostlink, DF1) with 128 tags each: a kvr file
# opened into a new window, the window saved, the window filled from a whole-configuration record. Uses a release build in
# build/release (made when missing) and the offscreen platform. Prints medians and maxima in ms.
#   RUNS  runs per step (default 20)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${QVS_BENCH_BUILD_DIR:-build/release}
runs=${RUNS:-20}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQVS_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j2 --target qvs_app_main >/dev/null

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
includes=()
for d in src/*/; do includes+=("-I$d"); done
libs=()
for l in main config site monitor device options common; do libs+=("$build/src/app/$l/libqvs_app_$l.a"); done
for l in monitor transfer history site config options protocol base; do libs+=("$build/src/$l/libqvs_$l.a"); done
# shellcheck disable=SC2046
c++ -O2 -std=c++20 -fPIC -DQVS_VERSION=\"bench\" "${includes[@]}" scripts/bench/modbus_document_bench.cpp "${libs[@]}" \
  $(pkg-config --cflags --libs Qt6Widgets Qt6Network Qt6Gui Qt6Core libcurl) -o "$dir/bench"
QT_QPA_PLATFORM=offscreen "$dir/bench" "$runs" "$dir" 2>/dev/null
