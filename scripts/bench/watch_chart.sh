#!/usr/bin/env bash
# Times one repaint of the watch chart with 32 series of 3,600 points each, offscreen (target:
# median under 16 ms). Compiles the chart's own sources with -O2 against the system's Qt (no
# build folder needed) and prints the median and maximum of RUNS repaints.
#   RUNS  repaints timed (default 100)
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
moc=$(pkg-config --variable=libexecdir Qt6Core)/moc
[ -x "$moc" ] || moc=/usr/lib/qt6/libexec/moc
includes=(-Isrc/app)
for d in src/*/; do includes+=("-I$d"); done
"$moc" src/app/watch/watch_chart.h -o "$dir/moc_watch_chart.cpp"
"$moc" src/app/monitor/value_chart.h -o "$dir/moc_value_chart.cpp"
# shellcheck disable=SC2046
c++ -O2 -std=c++20 -fPIC "${includes[@]}" scripts/bench/watch_chart_bench.cpp src/app/watch/watch_chart.cpp \
  src/app/watch/watch_chart_model.cpp src/app/monitor/value_chart.cpp src/monitor/monitor_chart.cpp src/base/latin1_text.cpp \
  "$dir/moc_watch_chart.cpp" "$dir/moc_value_chart.cpp" \
  $(pkg-config --cflags --libs Qt6Widgets Qt6Gui Qt6Core) -o "$dir/bench"
QT_QPA_PLATFORM=offscreen ${QVS_BENCH_WRAP:-} "$dir/bench" "${RUNS:-100}" 2>/dev/null
