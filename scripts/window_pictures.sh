#!/usr/bin/env bash
# Writes the GUI suites' pictures through a real X server with a window manager, so that the
# windows' frames and titles show (the pictures ./test writes offscreen have none). Installs
# Xvfb and openbox when missing. Runs in a private network namespace; pictures go to
# <build>/x11/pictures.
#   scripts/window_pictures.sh [gtest filter]   (default: the suites that write pictures)
#   QVS_BUILD_DIR  build folder (default build/test)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
qvs_ensure_packages xvfb openbox
build=${QVS_BUILD_DIR:-build/test}
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQVS_SANITIZE=ON >/dev/null
cmake --build "$build" --target app_tests config_window_tests monitor_window_tests history_window_tests watch_window_tests >/dev/null
filter=${1:-Screenshots.*:SmallDialogs.MessageBox*:ConnectTest.PictureOfThePlant*:*DocumentsOpenShowing*:*PictureOfTheEditMenu*:*PictureOfTheComparisonWindow*:*HistoryWindowComparesAndOpensEntries*:WatchWindowTest.Picture*}
out=$(realpath "$build")/x11
mkdir -p "$out"

run() {
  set -euo pipefail
  ip link set lo up
  display=77
  while [ -e "/tmp/.X11-unix/X$display" ]; do display=$((display + 1)); done
  Xvfb ":$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null' EXIT
  for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.05; done
  export DISPLAY=":$display" QT_QPA_PLATFORM=xcb QVS_BINARY_DIR="$out" ASAN_OPTIONS=detect_leaks=0
  openbox >/dev/null 2>&1 &
  sleep 2  # openbox takes over the screen
  status=0
  for suite in app_tests config_window_tests monitor_window_tests history_window_tests watch_window_tests; do
    "$build/tests/app/$suite" --gtest_filter="$filter" --gtest_brief=1 || status=1
  done
  return $status
}
export -f run
export build filter out
if unshare -n true 2>/dev/null; then
  unshare -n bash -c run
else
  echo "Cannot create a network namespace here; pictures need one (the tests use loopback only)" >&2
  exit 1
fi
echo "Pictures in $out/pictures"
