#!/usr/bin/env bash
# Proves the README's two commands on a fresh Debian 12 machine: builds a minimal bookworm root
# from Debian's packages, puts a clean clone of this repository's HEAD into it, and runs there
#   ./test                    (installs what is missing, builds, runs every test)
#   QVS_HEADLESS=1 ./run      (installs what is missing, builds, starts the demo without a display,
#                              checks that QVS finds the plant's gateways, exits)
# A package the build needs only through a Recommends, or one installed on this machine by hand,
# fails here. Not part of ./test: it downloads a Debian root and builds everything twice.
#
#   scripts/fresh_machine.sh [WORK_DIR]     (as root; WORK_DIR default /var/tmp/qvs-fresh)
#   QVS_FRESH_KEEP=1 keeps the root afterwards; QVS_FRESH_ONLY=test|run runs one command only.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" = 0 ] || { echo "fresh_machine.sh needs root (mmdebstrap, chroot, mounts)" >&2; exit 2; }
command -v mmdebstrap >/dev/null || apt-get install -y --no-install-recommends mmdebstrap >/dev/null

work=${1:-/var/tmp/qvs-fresh}
root=$work/root
rm -rf "$work"
mkdir -p "$work"
cleanup() { [ -n "${QVS_FRESH_KEEP:-}" ] || rm -rf "$work"; }
trap cleanup EXIT

echo "== building a minimal Debian 12 root in $root"
start=$(date +%s)
# The apt variant: essential packages and apt, nothing recommended. The project's scripts must
# install everything else themselves.
mmdebstrap --variant=apt --quiet bookworm "$root" \
  "deb http://deb.debian.org/debian bookworm main" \
  "deb http://deb.debian.org/debian bookworm-updates main" \
  "deb http://deb.debian.org/debian-security bookworm-security main"
echo "   done in $(( $(date +%s) - start )) s"

echo "== a clean clone of HEAD ($(git rev-parse --short HEAD))"
mkdir -p "$root/work"
git clone --quiet --no-hardlinks "$PWD" "$root/work/qvs"

# ip netns and unshare need the root to be a mount point with /proc, /dev and /sys: bind-mount it
# onto itself inside a private mount namespace, so nothing shows outside and all of it goes away
# with the namespace.
inside='
set -e
mount --make-rprivate /
mount --bind "$1" "$1"
mount -t proc proc "$1/proc"
mount --rbind /dev "$1/dev"
mount --rbind /sys "$1/sys"
mount -t tmpfs tmpfs "$1/tmp"
cp /etc/resolv.conf "$1/etc/resolv.conf"
exec chroot "$1" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
  bash -c "$2"
'
status=0
if [ "${QVS_FRESH_ONLY:-test}" != run ]; then
  echo "== ./test in the fresh root"
  start=$(date +%s)
  unshare -m bash -c "$inside" bash "$root" 'cd /work/qvs && ./test' || status=$?
  echo "== ./test exited $status after $(( $(date +%s) - start )) s"
fi
if [ "$status" = 0 ] && [ "${QVS_FRESH_ONLY:-run}" != test ]; then
  echo "== QVS_HEADLESS=1 ./run in the fresh root"
  start=$(date +%s)
  unshare -m bash -c "$inside" bash "$root" 'cd /work/qvs && QVS_HEADLESS=1 ./run' || status=$?
  echo "== ./run exited $status after $(( $(date +%s) - start )) s"
fi
exit "$status"
