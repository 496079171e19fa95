#!/usr/bin/env bash
# Times the exchanges of opening Device Properties on a fully configurable gateway (GETNET then
# GETLOG, a new HTTP/1.0 connection each) against kavro-sim on loopback, N times (default 200).
# Prints the best, median and 95th percentile in ms; the goal is a median under 20 ms.
#   N                     number of openings (default 200)
#   QVS_BENCH_BUILD_DIR   release build folder (default build/bench)
set -euo pipefail
cd "$(dirname "$0")/../.."

# Loopback only: inside a private network namespace when this machine allows one.
if [ -z "${QVS_BENCH_INSIDE:-}" ] && unshare -n true 2>/dev/null; then
  exec unshare -n env QVS_BENCH_INSIDE=1 bash -c 'ip link set lo up && exec "$0" "$@"' "$0" "$@"
fi

n=${N:-200}
. scripts/bench/bench_build.sh
bench_build kavro-sim props_open_bench

work=$(mktemp -d)
sim_pid=
cleanup() {
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null && wait "$sim_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/ready"
"$build/tools/kavro-sim/kavro-sim" --demo --listen 127.0.0.1 --http-port 0 --ftp-port 0 \
  --udp-bind 127.0.0.1 --udp-port 0 --control-port 0 >"$work/ready" 2>"$work/sim.err" &
sim_pid=$!
read -r -t 30 ready <"$work/ready" || { echo "kavro-sim gave no ready line" >&2; cat "$work/sim.err" >&2; exit 1; }
# The first gateway of the demo plant: a Kavro with a "-R" firmware, so GETLOG is answered in full.
host=$(printf '%s\n' "$ready" | grep -o '"host": *"[^"]*"' | head -n 1 | sed 's/.*"\([^"]*\)"$/\1/')
[ -n "$host" ] || { echo "no gateway in the ready line: $ready" >&2; exit 1; }

"$build/tests/protocol/props_open_bench" "$host" "$n" | sort -n >"$work/times.txt"
awk -v n="$n" '{ v[NR] = $1 * 1000 }
  END {
    med = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    p95 = v[int(NR * 0.95 + 0.5)]
    printf "Device Properties opening (GETNET + GETLOG) on loopback, %d runs:\n", NR
    printf "  best %.2f ms, median %.2f ms, p95 %.2f ms (goal: median < 20 ms)\n", v[1], med, p95
  }' "$work/times.txt"
