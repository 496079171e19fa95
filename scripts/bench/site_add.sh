#!/usr/bin/env bash
# Times adding 200 small files (100 to 2000 bytes) one by one to a web-site package and saving it,
# in process and as one `qvsctl site add` run; the in-process figures also show the layout's
# literal add (each entry inserted in front of the data area) for comparison. Uses a release build
# in build/release (made when missing). Prints medians and maxima in ms.
#   RUNS   runs (default 20)
#   FILES  number of files (default 200)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${QVS_BENCH_BUILD_DIR:-build/release}
runs=${RUNS:-20}
count=${FILES:-200}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQVS_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j2 --target qvsctl qvs_site >/dev/null
qvsctl="$build/src/cli/qvsctl"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/files"
files=()
for i in $(seq 1 "$count"); do
  f="$dir/files/page$i.htm"
  head -c $((100 + (i * 37) % 1900)) /dev/urandom >"$f"
  files+=("$f")
done

c++ -O2 -std=c++20 -Isrc/site -Isrc/protocol scripts/bench/site_add_bench.cpp \
  "$build/src/site/libqvs_site.a" "$build/src/protocol/libqvs_protocol.a" -o "$dir/bench"
"$dir/bench" "$runs" "$dir" "${files[@]}"

times=()
for _ in $(seq "$runs"); do
  rm -f "$dir/cli.kwp"
  "$qvsctl" site new "$dir/cli.kwp" >/dev/null
  start=$(date +%s%N)
  "$qvsctl" site add "$dir/cli.kwp" "${files[@]}" >/dev/null
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000 )))
done
printf '%s\n' "${times[@]}" | sort -n | awk -v n="$count" '{a[NR]=$1} END {
  printf "qvsctl site add of %d files, the whole process\n  median %6.2f ms, max %6.2f ms\n", n, a[int((NR+1)/2)]/1000, a[NR]/1000}'
