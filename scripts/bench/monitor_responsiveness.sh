#!/usr/bin/env bash
# The tag monitor's responsiveness against kavro-sim answering every READ 2 s late, offscreen:
# the time from a click on Pause (while a READ waits) to the window showing the pause, and the
# pause from the end of each tick to the start of the next over 60 ticks (target 1000 +/- 20 ms).
# Uses a release build in build/bench (made when missing); runs in its own network namespace.
#   PAUSES  clicks on Pause (default 8)    TICKS  ticks timed (default 60)
set -euo pipefail
cd "$(dirname "$0")/../.."
. scripts/bench/bench_build.sh
bench_build monitor_bench kavro-sim
exec unshare "${bench_ns[@]}" bash -c 'ip link set lo up; QT_QPA_PLATFORM=offscreen exec "$0" "$1" "$2" 2>/dev/null' \
  "$build/tests/app/monitor_bench" "${PAUSES:-8}" "${TICKS:-60}"
