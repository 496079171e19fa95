#!/usr/bin/env bash
# The watch window against 32 tags across 4 kavro-sim gateways, each answering every READ 15 ms
# late, interval 1000 ms, offscreen: the time from a click on Pause at a moment inside a tick to
# the window showing the pause and to the tick given up (target: within 50 ms), median and max
# over PAUSES clicks; then the peak resident memory with an hour of points (3,600 a row, 32 rows)
# charted and repainted (target: under 150 MB). Not a timed test.
# Uses a release build in build/bench (made when missing; QVS_BENCH_BUILD_DIR for another);
# runs in its own network namespace, on loopback only.
#   PAUSES  clicks on Pause (default 50)
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/bench/bench_build.sh
bench_build watch_bench kavro-sim
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The plant of the cadence bench: the same 4 gateways of 8 tags.
python3 -c 'import sys; sys.path.insert(0, "scripts/bench"); import watch_cadence; watch_cadence.write_plant(*sys.argv[1:])' \
  "$build/tools/kavro-sim/kavro-sim" "$work/plant.json"
unshare "${bench_ns[@]}" bash -c 'ip link set lo up; QT_QPA_PLATFORM=offscreen /usr/bin/time -f "whole process, peak resident: %M KiB" "$0" "$1" "$2"' \
  "$build/tests/app/watch_bench" "$work/plant.json" "${PAUSES:-50}"
