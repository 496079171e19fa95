#!/usr/bin/env bash
# The cadence of `qvsctl watch`: 32 tags across 4 kavro-sim gateways, each answering every READ
# 15 ms late. Prints the pause from the end of each tick to the start of the next against the
# interval (target: within 20 ms of it), the period from start to start and the length of a tick
# (median, max and min over the ticks), and qvsctl's peak resident memory. Not a timed test.
# Uses a release build in build/bench (made when missing; QVS_BENCH_BUILD_DIR for another);
# runs in its own network namespace, on loopback only.
#   TICKS  ticks (default 120)    INTERVAL  ms (default 1000)
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/bench/bench_build.sh
bench_build qvsctl kavro-sim
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unshare "${bench_ns[@]}" bash -c 'ip link set lo up; exec python3 "$@"' bash scripts/bench/watch_cadence.py \
  "$build/tools/kavro-sim/kavro-sim" "$build/src/cli/qvsctl" "${TICKS:-120}" "${INTERVAL:-1000}" "$work"
