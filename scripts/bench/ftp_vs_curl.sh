#!/usr/bin/env bash
# Puts and gets a 1.5 MiB web-site package to Debian's vsftpd on loopback (active mode) with
# `qvsctl site put/get` and with `curl -P -` (same server, same file), and prints both wall
# times in ms, their ratio and their difference for each direction. qvsctl checks the
# administrator password against kavro-sim's web server, as it always does (while it connects
# to the FTP server); curl goes to the FTP server alone. Then the same transfers in one process
# each: the site transfer sequence against libcurl's FTP, the two clients alone.
# Runs in a private network namespace (loopback only); needs root (vsftpd's log-on).
#   QVS_BENCH_BUILD  build folder (default build/release; configured and built when missing)
#   QVS_BENCH_RUNS   runs of each side, taking turns; best and median are shown (default 15)
set -euo pipefail
export LC_ALL=C
cd "$(dirname "$0")/../.."

if [ -z "${QVS_BENCH_INNER:-}" ]; then
  exec unshare -n -m --propagation private env QVS_BENCH_INNER=1 \
    bash -c 'ip link set lo up && exec "$0" "$@"' "$0" "$@"
fi

build=${QVS_BENCH_BUILD:-build/release}
runs=${QVS_BENCH_RUNS:-15}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQVS_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j2 --target qvsctl kavro-sim >/dev/null
qvsctl=$build/src/cli/qvsctl
sim=$build/tools/kavro-sim/kavro-sim

work=$(mktemp -d)
simpid=
ftppid=
cleanup() {
  [ -n "$simpid" ] && kill "$simpid" 2>/dev/null && wait "$simpid" 2>/dev/null || true
  [ -n "$ftppid" ] && kill "$ftppid" 2>/dev/null && wait "$ftppid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The in-process side: the site transfer sequence against libcurl's FTP, built as qvsctl is.
read -ra curl_flags <<<"$(pkg-config --cflags --libs libcurl)"
read -ra qt_flags <<<"$(pkg-config --cflags --libs Qt6Core)"
c++ -O2 -std=c++20 -fPIC -Isrc/site -Isrc/protocol -Isrc/base scripts/bench/ftp_in_process_bench.cpp \
  "$build/src/site/libqvs_site.a" "$build/src/protocol/libqvs_protocol.a" "$build/src/base/libqvs_base.a" \
  "${curl_flags[@]}" "${qt_flags[@]}" -o "$work/in-process"

# kavro-sim for the password check (its demo gateway's administrator password is "admin").
mkfifo "$work/ready"
"$sim" --demo --listen 127.0.0.1 --http-port 0 --ftp-port 0 --udp-bind 127.0.0.1 --udp-port 0 \
  --control-port 0 >"$work/ready" 2>/dev/null &
simpid=$!
read -r ready <"$work/ready"
host=$(jq -r '.gateways[] | select(.mac == "00:60:35:0A:00:01") | .host' <<<"$ready")

# vsftpd with the virtual user admin/admin (pam_userdb), in this script's own mount namespace.
mkdir -p "$work/root" "$work/empty"
printf 'admin\nadmin\n' | db_load -T -t hash "$work/users.db"
printf 'auth required pam_userdb.so db=%s crypt=none\naccount required pam_permit.so\n' "$work/users" >"$work/pam.conf"
mount --bind "$work/pam.conf" /etc/pam.d/vsftpd
# The namespace is this script's own: below the ephemeral range nothing else listens.
port=$((20000 + RANDOM % 10000))
cat >"$work/vsftpd.conf" <<CONF
listen=YES
listen_ipv6=NO
listen_address=127.0.0.1
listen_port=$port
background=NO
anonymous_enable=NO
local_enable=YES
write_enable=YES
guest_enable=YES
guest_username=root
virtual_use_local_privs=YES
local_root=$work/root
secure_chroot_dir=$work/empty
pam_service_name=vsftpd
check_shell=NO
userlist_enable=NO
seccomp_sandbox=NO
port_enable=YES
connect_from_port_20=NO
pasv_enable=NO
async_abor_enable=YES
xferlog_enable=NO
CONF
vsftpd "$work/vsftpd.conf" &
ftppid=$!
for _ in $(seq 500); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.01
done

# A full package: one file that fills it to 1572864 bytes (8 header + 30 per file + its bytes).
head -c 1572826 /dev/urandom >"$work/data.bin"
"$qvsctl" site new "$work/site.kwp" >/dev/null
"$qvsctl" site add "$work/site.kwp" "$work/data.bin" >/dev/null
[ "$(stat -c %s "$work/site.kwp")" -eq 1572864 ] || { echo "the package is not 1572864 bytes" >&2; exit 1; }
url="ftp://admin:admin@127.0.0.1:$port/userpage.kwp"

elapsed() {
  local start=$EPOCHREALTIME
  "$@" >/dev/null
  local end=$EPOCHREALTIME
  echo "$end - $start" | bc
}
for side in qput cput qget cget; do : >"$work/$side.times"; done
for _ in $(seq "$runs"); do
  elapsed "$qvsctl" site put "$work/site.kwp" --to "$host" --password admin --ftp-port "$port" >>"$work/qput.times"
  elapsed curl -s -P - -T "$work/site.kwp" "$url" >>"$work/cput.times"
  elapsed "$qvsctl" site get --from "$host" --password admin --ftp-port "$port" -o "$work/got.kwp" --force >>"$work/qget.times"
  elapsed curl -s -P - -o "$work/curl.kwp" "$url" >>"$work/cget.times"
done
cmp -s "$work/site.kwp" "$work/got.kwp" || { echo "qvsctl got other bytes than were put" >&2; exit 1; }
cmp -s "$work/site.kwp" "$work/curl.kwp" || { echo "curl got other bytes than were put" >&2; exit 1; }

best() { sort -g "$1" | head -n1; }
median() { sort -g "$1" | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
ms() { echo "($1) * 1000" | bc -l; }
report() {
  local what=$1 q=$2 c=$3
  local qb qm cb cm
  qb=$(best "$work/$q.times"); qm=$(median "$work/$q.times")
  cb=$(best "$work/$c.times"); cm=$(median "$work/$c.times")
  printf '%s: qvsctl %.1f ms (%.1f ms), curl -P - %.1f ms (%.1f ms), ratio %.2f (%.2f), qvsctl - curl %.1f ms (%.1f ms)\n' \
    "$what" "$(ms "$qb")" "$(ms "$qm")" "$(ms "$cb")" "$(ms "$cm")" \
    "$(echo "$qb / $cb" | bc -l)" "$(echo "$qm / $cm" | bc -l)" "$(ms "$qb - $cb")" "$(ms "$qm - $cm")"
}
printf '1.5 MiB package, vsftpd on loopback, active mode; %s runs each, taking turns; best (median)\n' "$runs"
printf 'qvsctl includes its password check (GETDEVICE, GETADMIN over HTTP to kavro-sim)\n'
report put qput cput
report get qget cget
printf 'in one process each, no start-up and no password check (%s runs, taking turns):\n' "$runs"
"$work/in-process" 127.0.0.1 "$port" admin admin "$work/site.kwp" "$runs"
