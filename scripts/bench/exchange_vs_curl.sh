#!/usr/bin/env bash
# Times N (default 500) sequential GETADMIN exchanges with one kavro-sim gateway on loopback:
# through the library (GatewayExchange, a new connection each) and through curl doing the same
# POSTs (HTTP/1.0, new connection each), the two taking turns in blocks. Prints the median time
# per exchange of both and their ratio (library / curl; goal: at most 1.0), and the library's
# CPU time per exchange.
#   N                     number of exchanges (default 500)
#   BLOCKS                turns of each side (default 50), N / BLOCKS exchanges each
#   QVS_BENCH_BUILD_DIR   release build folder (default build/bench)
set -euo pipefail
cd "$(dirname "$0")/../.."

# Loopback only: inside a private network namespace when this machine allows one.
if [ -z "${QVS_BENCH_INSIDE:-}" ] && unshare -n true 2>/dev/null; then
  exec unshare -n env QVS_BENCH_INSIDE=1 bash -c 'ip link set lo up && exec "$0" "$@"' "$0" "$@"
fi

n=${N:-500}
. scripts/bench/bench_build.sh
bench_build kavro-sim exchange_bench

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
host=$(printf '%s\n' "$ready" | sed -n 's/.*"host":"\([^"]*\)".*/\1/p' | head -n 1)
host=${host%%\"*}
[ -n "$host" ] || { echo "no gateway in the ready line: $ready" >&2; exit 1; }

median() {
  sort -n "$1" | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# The two sides take turns in blocks, so that a busy spell of the machine falls on both alike
# rather than on whichever ran then; the medians are over all the blocks' exchanges.
blocks=${BLOCKS:-50}
per_block=$(( (n + blocks - 1) / blocks ))
: >"$work/curl.cfg"
for i in $(seq "$per_block"); do
  [ "$i" -gt 1 ] && echo next >>"$work/curl.cfg"
  cat >>"$work/curl.cfg" <<CFG
url = "http://$host/admpost.cgi"
http1.0
data-binary = "GETADMIN();"
header = "Content-Type: text/x-qprot"
header = "Expect:"
output = "/dev/null"
write-out = "%{time_total}\\n"
silent
show-error
fail
CFG
done
: >"$work/library.txt"
: >"$work/curl.txt"
for _ in $(seq "$blocks"); do
  "$build/tests/protocol/exchange_bench" "$host" "$per_block" >>"$work/library.txt"
  curl --noproxy '*' -K "$work/curl.cfg" >>"$work/curl.txt"
done
# The library's own CPU time too (user + system), over one process of N exchanges so that its
# start-up weighs little: steadier than wall-clock medians on a busy machine.
/usr/bin/time -f "%U %S" -o "$work/library.time" "$build/tests/protocol/exchange_bench" "$host" "$n" >/dev/null

lines_library=$(wc -l <"$work/library.txt")
lines_curl=$(wc -l <"$work/curl.txt")
library=$(median "$work/library.txt")
curl_median=$(median "$work/curl.txt")
echo "exchanges: library $lines_library, curl $lines_curl (gateway $host)"
awk -v l="$library" -v c="$curl_median" 'BEGIN {
  printf "median per exchange: library %.1f us, curl %.1f us\n", l * 1e6, c * 1e6
  printf "ratio library/curl: %.2f\n", l / c
}'
read -r cpu_user cpu_system <"$work/library.time"
awk -v u="$cpu_user" -v s="$cpu_system" -v n="$n" \
  'BEGIN { printf "library CPU per exchange: %.1f us (user %.2f s, system %.2f s)\n", (u + s) * 1e6 / n, u, s }'
