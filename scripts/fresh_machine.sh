#!/usr/bin/env bash
# Proves the README's two commands and the Debian package on fresh Debian 12 machines: builds a
# minimal bookworm root from Debian's packages, puts a clean clone of this repository's HEAD into
# it, and runs there
#   ./test                    (installs what is missing, builds, runs every test)
#   QVS_HEADLESS=1 ./run      (installs what is missing, builds, starts the demo without a display,
#                              checks that QVS finds the plant's gateways, exits)
# then, in a second fresh root without a compiler or -dev packages, installs the package that
# scripts/package.sh made (build/package/qvs_*.deb) with apt-get and runs the installed programs:
# qvsctl --version, qvsctl kvr check on the package's example, man -w qvsctl, and qvs --self-check
# (opening the example) against kavro-sim's demo plant in a private network namespace, then
# checks that qvs.ini went to the user's folder, not /usr/bin.
# A package the build needs only through a Recommends, or one installed on this machine by hand,
# fails here; so does a runtime dependency the package does not declare. Not part of ./test: it
# downloads Debian roots and builds everything twice.
# The roots use this machine's own APT sources (/etc/apt/sources.list, /etc/apt/sources.list.d/).
#
#   scripts/fresh_machine.sh [WORK_DIR]     (as root; WORK_DIR default /var/tmp/qvs-fresh)
#   QVS_FRESH_KEEP=1 keeps the roots afterwards; QVS_FRESH_ONLY=test|run|package runs one step only.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" = 0 ] || { echo "fresh_machine.sh needs root (mmdebstrap, chroot, mounts)" >&2; exit 2; }
command -v mmdebstrap >/dev/null || apt-get install -y --no-install-recommends mmdebstrap >/dev/null

only=${QVS_FRESH_ONLY:-}
case $only in ""|test|run|package) ;; *) echo "QVS_FRESH_ONLY: test, run or package" >&2; exit 2 ;; esac
deb=
if [ -z "$only" ] || [ "$only" = package ]; then
  deb=$(ls build/package/qvs_*.deb 2>/dev/null | head -n1)
  [ -n "$deb" ] || { echo "no build/package/qvs_*.deb: run scripts/package.sh first" >&2; exit 2; }
fi

work=${1:-/var/tmp/qvs-fresh}
root=$work/root
rm -rf "$work"
mkdir -p "$work"
cleanup() { [ -n "${QVS_FRESH_KEEP:-}" ] || rm -rf "$work"; }
trap cleanup EXIT

# This machine's APT sources, as files mmdebstrap copies into the root (one-line and deb822
# alike); APT itself reads only *.list and *.sources in sources.list.d.
sources=()
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] && grep -qE '^[[:space:]]*(deb|Types:)' "$file" && sources+=("$file")
done
[ "${#sources[@]}" -gt 0 ] || { echo "no APT sources on this machine" >&2; exit 2; }
# The keyrings those sources name, for the root's own apt-get.
keyrings=$(sed -nE 's/.*[Ss]igned-[Bb]y[:=][[:space:]]*([^] ]+).*/\1/p' "${sources[@]}" | sort -u)

# new_root DIR: a minimal Debian 12 root. The apt variant: essential packages and apt, nothing
# recommended. The project's scripts and the package must bring everything else themselves.
new_root() {
  echo "== building a minimal Debian 12 root in $1 (sources: ${sources[*]})"
  local start
  start=$(date +%s)
  mmdebstrap --variant=apt --quiet bookworm "$1" "${sources[@]}"
  local keyring
  for keyring in $keyrings; do
    if [ -f "$keyring" ] && [ ! -e "$1$keyring" ]; then
      mkdir -p "$1$(dirname "$keyring")"
      cp "$keyring" "$1$keyring"
    fi
  done
  echo "   done in $(( $(date +%s) - start )) s"
}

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
if [ -z "$only" ] || [ "$only" = test ] || [ "$only" = run ]; then
  new_root "$root"
  echo "== a clean clone of HEAD ($(git rev-parse --short HEAD))"
  mkdir -p "$root/work"
  git clone --quiet --no-hardlinks "$PWD" "$root/work/qvs"
fi
if [ -z "$only" ] || [ "$only" = test ]; then
  echo "== ./test in the fresh root"
  start=$(date +%s)
  unshare -m bash -c "$inside" bash "$root" 'cd /work/qvs && ./test' || status=$?
  echo "== ./test exited $status after $(( $(date +%s) - start )) s"
fi
if [ "$status" = 0 ] && { [ -z "$only" ] || [ "$only" = run ]; }; then
  echo "== QVS_HEADLESS=1 ./run in the fresh root"
  start=$(date +%s)
  unshare -m bash -c "$inside" bash "$root" 'cd /work/qvs && QVS_HEADLESS=1 ./run' || status=$?
  echo "== ./run exited $status after $(( $(date +%s) - start )) s"
fi
if [ "$status" = 0 ] && { [ -z "$only" ] || [ "$only" = package ]; }; then
  installed=$work/installed
  new_root "$installed"
  name=$(basename "$deb")
  mkdir -p "$installed/work"
  cp "$deb" "$installed/work/$name"
  start=$(date +%s)
  echo "== apt-get install ./$name in the second fresh root"
  # man-db is the technician's man, not a dependency of QVS.
  unshare -m bash -c "$inside" bash "$installed" '
    set -eo pipefail
    export DEBIAN_FRONTEND=noninteractive
    cd /work
    apt-get update -qq
    apt-get install -y -q --no-install-recommends man-db >/dev/null
    apt-get install -y -q ./'"$name"' 2>&1 | sed "/^\(  \|Get\|Selecting\|Preparing\|Unpacking\|Setting up\|Processing\|(Reading\)/d"
    dpkg-query -W -f="\${db:Status-Abbrev} \${Package} \${Version}\n" qvs | grep "^ii "
    tools=$(dpkg-query -W -f="\${db:Status-Abbrev} \${Package}\n" | awk "\$1 == \"ii\" && (\$2 ~ /-dev\$/ || \$2 ~ /^(gcc|g\+\+|cpp|clang|cmake)(-[0-9.]+)?\$/) {print \$2}")
    [ -z "$tools" ] || { echo "not a machine without build tools: $tools"; exit 1; }
    echo "no compiler, no -dev package"
  ' || status=$?
  if [ "$status" = 0 ]; then
    echo "== the installed programs, in a private network namespace"
    # lo is brought up here, before chroot, so that the root needs no iproute2.
    unshare -m -n bash -c 'ip link set lo up && exec bash -c "$1" bash "$2" "$3"' bash "$inside" "$installed" '
      set -eo pipefail
      cd /tmp
      echo "\$ qvsctl --version"; qvsctl --version
      echo "\$ qvsctl kvr check /usr/share/doc/qvs/examples/boiler-room.kvr"
      qvsctl kvr check /usr/share/doc/qvs/examples/boiler-room.kvr
      echo "\$ man -w qvsctl"; man -w qvsctl
      echo "\$ getcap /usr/bin/qvs /usr/bin/qvsctl"; getcap /usr/bin/qvs /usr/bin/qvsctl || true
      # The demo plant on loopback addresses, every port chosen free.
      kavro-sim --print-plant | sed "s/\"10\.77\.0\./\"127.0.77./g" >plant.json
      kavro-sim --plant plant.json --http-port 0 --ftp-port 0 --udp-bind 127.0.0.1 --udp-port 0 \
        >ready 2>sim.log &
      sim=$!
      trap "kill $sim 2>/dev/null; wait $sim 2>/dev/null" EXIT
      for _ in $(seq 200); do [ -s ready ] && break; sleep 0.05; done
      [ -s ready ] || { cat sim.log; exit 1; }
      udp=$(grep -o "\"udp\":[0-9]*" ready | cut -d: -f2)
      example=/usr/share/doc/qvs/examples/boiler-room.kvr
      echo "\$ QT_QPA_PLATFORM=offscreen qvs --splash-ms 0 --discovery-target 127.0.0.1:$udp --self-check $example"
      QT_QPA_PLATFORM=offscreen timeout 60 qvs --splash-ms 0 --discovery-target "127.0.0.1:$udp" --self-check \
        "$example" 2>&1 | grep -v "This plugin does not support"
      # Opening the file stored the main window in qvs.ini: root may write to /usr/bin, yet the
      # installed QVS keeps it in the user folder.
      echo "\$ ls ~/.config/qvs; test ! -e /usr/bin/qvs.ini"
      ls ~/.config/qvs
      [ ! -e /usr/bin/qvs.ini ] && echo "no /usr/bin/qvs.ini"
    ' || status=$?
  fi
  echo "== the package step exited $status after $(( $(date +%s) - start )) s"
fi
exit "$status"
