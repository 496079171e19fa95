#!/usr/bin/env bash
# `qvsctl fleet send` to kavro-sim gateways (Modbus 1118, firmware 2.0.7-R), each receiving a
# 128-tag configuration, on loopback inside a private network namespace. The 128 tags are made
# with `qvsctl kvr import-tags` into a file got with `qvsctl get`. Every send is kept in a history
# of the bench's own, which starts empty (the user's is never touched).
#   small: 16 gateways, sequential (--parallel 1) against --parallel 8.
#   large: 128 gateways, every reply 15 ms late (fault http,*,delay=15,lasting), --parallel 32
#          and --parallel 128. The ideal is one gateway's own send time (measured alone) times
#          the rounds ceil(128 / N); the efficiency is ideal / wall time. For qvsctl it prints
#          its peak resident memory, the most descriptors it held (sampled from /proc/PID/fd
#          every 2 ms) and its own CPU time per exchange (exchanges counted in the journal), and
#          kavro-sim's CPU time per exchange beside it.
#          Then, the delay cleared, 1,000 sends at --parallel 32 against the plan's 128: the most
#          descriptors and the peak memory must not grow with the number of sends.
#   scripts/bench/fleet_send.sh [BUILD_DIR] [ROUNDS] [small|large|all]
#   QVS_BENCH_SIM_NICE  kavro-sim's niceness (default -10; 0 to share the CPU evenly). The plant
#          stands for gateways that are machines of their own: left to share two cores evenly
#          with qvsctl's threads, the emulator's one event loop waits behind them and its
#          replies go out late, which no real gateway does. A niceness below 0 needs root;
#          without it the plant runs at 0 and the output says so.
#   QVS_BENCH_PLANTS  emulators the 128 gateways are shared out over (default 1): with 2, each
#          serves 64 on its own event loop, which shows how much of the efficiency the one
#          emulator's loop costs.
set -euo pipefail
build=$(cd "${1:-build/test}" && pwd)
rounds=${2:-3}
parts=${3:-all}
script_dir=$(cd "$(dirname "$0")" && pwd)
sim_nice=${QVS_BENCH_SIM_NICE:--10}
[ "$(nice -n "$sim_nice" nice 2>/dev/null)" = "$sim_nice" ] || sim_nice=0
plants=${QVS_BENCH_PLANTS:-1}
echo "kavro-sim at niceness $sim_nice"
exec unshare -n bash -c '
set -euo pipefail
ip link set lo up
build=$0; rounds=$1; parts=$2; script_dir=$3; sim_nice=$4; plants=$5
sim="$build/tools/kavro-sim/kavro-sim"; qvsctl="$build/src/cli/qvsctl"
work=$(mktemp -d); pids=""; export XDG_DATA_HOME=$work/data; trap "[ -n \"\$pids\" ] && kill \$pids 2>/dev/null; rm -rf $work" EXIT

# start_plant COUNT [FAULT...]: an emulator with COUNT more gateways (numbered on from those
# already started); adds to pids, hosts and controls (comma-separated), sets pid and control.
hosts=""; controls=""
start_plant() {
    local count=$1; shift
    python3 - "$work/plant.json" "$count" "$(echo $hosts | wc -w)" <<PY
import json, sys
n, first = int(sys.argv[2]), int(sys.argv[3])
gateways = [{"mac": "00:60:35:0B:%02X:%02X" % ((i + 1) >> 8, (i + 1) & 0xFF), "model": "1118",
             "firmware": "2.0.7-R", "ip": "10.77.%d.%d" % (1 + i // 200, i % 200 + 11),
             "netmask": "255.255.0.0", "gateway": "10.77.0.1", "dns1": "0.0.0.0", "dns2": "0.0.0.0",
             "dhcp": False, "adminPassword": "admin", "userName": "user", "userPassword": ""}
            for i in range(first, first + n)]
json.dump({"gateways": gateways}, open(sys.argv[1], "w"))
PY
    rm -f "$work/ready"
    nice -n "$sim_nice" "$sim" --plant "$work/plant.json" --listen 127.0.0.1 --http-port 0 --ftp-port 0 --udp-bind 127.0.0.1 \
        --udp-port 0 "$@" >"$work/ready" 2>/dev/null &
    pid=$!
    pids="$pids $pid"
    for i in $(seq 200); do [ -s "$work/ready" ] && break; sleep 0.1; done
    hosts="$hosts $(python3 -c "import json,sys; print(\" \".join(g[\"host\"] for g in json.load(open(sys.argv[1]))[\"gateways\"]))" "$work/ready")"
    control=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))[\"control\"])" "$work/ready")
    controls="${controls:+$controls,}$control"
}
stop_plant() { kill $pids; wait $pids 2>/dev/null || true; pids=""; hosts=""; controls=""; }

# The 128-tag configuration, got from the plant'"'"'s first gateway.
make_kvr() {
    "$qvsctl" get --from "$(first_host)" --password admin -o "$work/plant.kvr" >/dev/null
    python3 - "$work/tags.csv" <<PY
import sys
with open(sys.argv[1], "w") as f:
    f.write("Name,Source,Unit ID,Address,Type,32 Bit,Bit Pos,Read Only,Limits,Min,Max,Alarm,Low,High,Email,Scale,A,B\n")
    for i in range(128):
        f.write("T%03d,Modbus Serial,1,%d,Unsigned int,No,0,No,No,0,0,No,0,0,No,None,0,0\n" % (i, 40001 + i))
PY
    "$qvsctl" kvr import-tags "$work/plant.kvr" "$work/tags.csv" --replace >/dev/null
}

first_host() { set -- $hosts; echo "$1"; }

# plan FILE HOST...: a plan sending plant.kvr to each host.
plan() {
    local file=$1; shift
    { echo "address,remote,password,kvr,kwp"; for h in "$@"; do echo "$h,,admin,plant.kvr,"; done; } >"$file"
}

# measure PLAN PARALLEL: the best wall time of the rounds.
measure() {
    local best=""
    for r in $(seq "$rounds"); do
        local start end
        start=$(date +%s.%N)
        "$qvsctl" fleet send "$1" --parallel "$2" >"$work/out.txt" || { cat "$work/out.txt"; exit 1; }
        end=$(date +%s.%N)
        best=$(python3 -c "import sys; t=float(sys.argv[2])-float(sys.argv[1]); b=sys.argv[3]; print(t if not b else min(t, float(b)))" "$start" "$end" "$best")
    done
    echo "$best"
}

if [ "$parts" = small ] || [ "$parts" = all ]; then
    start_plant 16
    make_kvr
    plan "$work/plan.csv" $hosts
    seq_time=$(measure "$work/plan.csv" 1)
    par_time=$(measure "$work/plan.csv" 8)
    python3 -c "import sys; s,p=float(sys.argv[1]),float(sys.argv[2]); print(f\"16 gateways x 128 tags: sequential {s:.2f} s, --parallel 8 {p:.2f} s, speed-up {s/p:.1f}x (best of {sys.argv[3]} rounds)\")" "$seq_time" "$par_time" "$rounds"
    tail -1 "$work/out.txt"
    stop_plant
fi

if [ "$parts" = large ] || [ "$parts" = all ]; then
    for k in $(seq "$plants"); do
        start_plant $((128 * k / plants - 128 * (k - 1) / plants)) --fault "http,*,delay=15,lasting"
    done
    make_kvr
    plan "$work/plan.csv" $hosts
    plan "$work/one.csv" "$(first_host)"
    python3 "$script_dir/fleet_run.py" "$qvsctl" "$work" "$controls" "$rounds" "$(echo $pids | tr " " ",")"
    stop_plant
fi
' "$build" "$rounds" "$parts" "$script_dir" "$sim_nice" "$plants"
