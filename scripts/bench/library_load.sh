#!/usr/bin/env bash
# What loading Qt Core costs each qvsctl run: times a program that only starts libcurl (as curl's
# own program does) against the same program linking Qt Core and making qvsctl's
# QCoreApplication, and `qvsctl --version` and `curl --version` beside them. The four take turns,
# so that whatever else the machine does weighs on all alike. Prints best and median wall times.
#   QVS_BENCH_BUILD_DIR  release build folder for qvsctl (default build/bench)
#   QVS_BENCH_RUNS       runs of each (default 200)
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/../.."

runs=${QVS_BENCH_RUNS:-200}
. scripts/bench/bench_build.sh
bench_build qvsctl
qvsctl=$build/src/cli/qvsctl

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Built as qvsctl is: position-independent, optimised, the same libraries from Debian's packages.
read -ra curl_flags <<<"$(pkg-config --cflags --libs libcurl)"
read -ra qt_flags <<<"$(pkg-config --cflags --libs Qt6Core)"
c++ -O2 -std=c++20 -fPIC scripts/bench/library_load_bench.cpp -o "$work/curl-only" "${curl_flags[@]}"
c++ -O2 -std=c++20 -fPIC -DWITH_QT_CORE scripts/bench/library_load_bench.cpp -o "$work/curl-qt" \
  "${curl_flags[@]}" "${qt_flags[@]}"

elapsed() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null
  local end=$EPOCHREALTIME
  echo "($end - $start) * 1000" | bc
}
sides=(curl-only curl-qt qvsctl curl)
for side in "${sides[@]}"; do : >"$work/$side.times"; done
for _ in $(seq "$runs"); do
  elapsed "$work/curl-only" >>"$work/curl-only.times"
  elapsed "$work/curl-qt" >>"$work/curl-qt.times"
  elapsed "$qvsctl" --version >>"$work/qvsctl.times"
  elapsed curl --version >>"$work/curl.times"
done

best() { sort -g "$work/$1.times" | head -n1; }
median() { sort -g "$work/$1.times" | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
printf 'process start to exit, %s runs each, taking turns; best (median) in ms\n' "$runs"
printf '  libcurl only:                    %6.2f (%6.2f)\n' "$(best curl-only)" "$(median curl-only)"
printf '  libcurl and Qt Core, app made:   %6.2f (%6.2f)\n' "$(best curl-qt)" "$(median curl-qt)"
printf '  qvsctl --version:                %6.2f (%6.2f)\n' "$(best qvsctl)" "$(median qvsctl)"
printf '  curl --version:                  %6.2f (%6.2f)\n' "$(best curl)" "$(median curl)"
printf 'Qt Core adds %.2f ms (%.2f ms median) to every process\n' \
  "$(echo "$(best curl-qt) - $(best curl-only)" | bc -l)" "$(echo "$(median curl-qt) - $(median curl-only)" | bc -l)"
