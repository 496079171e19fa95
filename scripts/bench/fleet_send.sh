#!/usr/bin/env bash
# Wall time of `qvsctl fleet send` to 16 kavro-sim gateways (Modbus 1118, firmware 2.0.7-R), each
# receiving a 128-tag configuration: sequential (--parallel 1) against --parallel 8, on loopback
# inside a private network namespace. The 128 tags are made with `qvsctl kvr import-tags` into
# a file got with `qvsctl get`.
#   scripts/bench/fleet_send.sh [BUILD_DIR] [ROUNDS]
set -euo pipefail
build=$(cd "${1:-build/test}" && pwd)
rounds=${2:-3}
exec unshare -n bash -c '
set -euo pipefail
ip link set lo up
build=$0; rounds=$1
sim="$build/tools/kavro-sim/kavro-sim"; qvsctl="$build/src/cli/qvsctl"
work=$(mktemp -d); trap "kill \$pid 2>/dev/null || true; rm -rf $work" EXIT
python3 - "$work/plant.json" <<PY
import json, sys
gateways = [{"mac": "00:60:35:0B:00:%02X" % (i + 1), "model": "1118", "firmware": "2.0.7-R",
             "ip": "10.77.1.%d" % (i + 11), "netmask": "255.255.255.0", "gateway": "10.77.1.1",
             "dns1": "0.0.0.0", "dns2": "0.0.0.0", "dhcp": False, "adminPassword": "admin",
             "userName": "user", "userPassword": ""} for i in range(16)]
json.dump({"gateways": gateways}, open(sys.argv[1], "w"))
PY
"$sim" --plant "$work/plant.json" --listen 127.0.0.1 --http-port 0 --ftp-port 0 --udp-bind 127.0.0.1 \
    --udp-port 0 >"$work/ready" 2>/dev/null &
pid=$!
for i in $(seq 100); do [ -s "$work/ready" ] && break; sleep 0.1; done
hosts=$(python3 -c "import json,sys; print(\" \".join(g[\"host\"] for g in json.load(open(sys.argv[1]))[\"gateways\"]))" "$work/ready")
first=${hosts%% *}
"$qvsctl" get --from "$first" --password admin -o "$work/plant.kvr" >/dev/null
python3 - "$work/tags.csv" <<PY
import sys
with open(sys.argv[1], "w") as f:
    f.write("Name,Source,Unit ID,Address,Type,32 Bit,Bit Pos,Read Only,Limits,Min,Max,Alarm,Low,High,Email,Scale,A,B\n")
    for i in range(128):
        f.write("T%03d,Modbus Serial,1,%d,Unsigned int,No,0,No,No,0,0,No,0,0,No,None,0,0\n" % (i, 40001 + i))
PY
"$qvsctl" kvr import-tags "$work/plant.kvr" "$work/tags.csv" --replace >/dev/null
{ echo "address,remote,password,kvr,kwp"; for h in $hosts; do echo "$h,,admin,plant.kvr,"; done; } >"$work/plan.csv"
measure() {
    local best=""
    for r in $(seq "$rounds"); do
        local start end
        start=$(date +%s.%N)
        "$qvsctl" fleet send "$work/plan.csv" --parallel "$1" >"$work/out.txt" || { cat "$work/out.txt"; exit 1; }
        end=$(date +%s.%N)
        best=$(python3 -c "import sys; t=float(sys.argv[2])-float(sys.argv[1]); b=sys.argv[3]; print(t if not b else min(t, float(b)))" "$start" "$end" "$best")
    done
    echo "$best"
}
seq_time=$(measure 1)
par_time=$(measure 8)
python3 -c "import sys; s,p=float(sys.argv[1]),float(sys.argv[2]); print(f\"16 gateways x 128 tags: sequential {s:.2f} s, --parallel 8 {p:.2f} s, speed-up {s/p:.1f}x (best of $1 rounds)\")" "$seq_time" "$par_time" "$rounds"
tail -1 "$work/out.txt"
' "$build" "$rounds"
