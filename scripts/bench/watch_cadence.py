#!/usr/bin/env python3
"""The run behind watch_cadence.sh (inside its network namespace): 4 kavro-sim gateways of 8
tags each, every READ answered 15 ms late, watched by `qvsctl watch --csv -` for TICKS ticks.

Tick starts come from qvsctl's CSV (each row's time is the start of its tick), tick ends from
kavro-sim's journal (the arrival of a tick's last READ plus the 15 ms the reply is held back).
Prints, as median and max over the ticks: the gap from the end of one tick to the start of the
next (what the interval sets), the period from start to start, and the tick's own length; and
qvsctl's peak resident memory.

usage: watch_cadence.py KAVRO_SIM QVSCTL TICKS INTERVAL_MS WORKDIR
"""
import csv
import datetime
import io
import json
import os
import statistics
import subprocess
import sys

DELAY_MS = 15
GATEWAYS = 4
TAGS_PER_GATEWAY = 8


def stamp(text):
    return datetime.datetime.fromisoformat(text.replace("Z", "+00:00")).timestamp() * 1000.0


def write_plant(sim_exe, path):
    """Writes the plant of GATEWAYS gateways of TAGS_PER_GATEWAY tags each (the demo plant's first
    Modbus gateway, copied) to `path` and returns the tags of one gateway."""
    demo = json.loads(subprocess.run([sim_exe, "--demo", "--print-plant"], capture_output=True, check=True,
                                     text=True).stdout)
    template = next(g for g in demo["gateways"] if g["mac"] == "00:60:35:0A:00:01")
    tags = [dict(t) for t in template["tags"][:5]]  # LEVEL TEMP FLOW PUMP DOOR
    tags += [dict(template["tags"][0], NAME="LEVEL%d" % i) for i in range(2, 2 + TAGS_PER_GATEWAY - len(tags))]
    gateways = []
    for n in range(GATEWAYS):
        gateway = json.loads(json.dumps(template))
        gateway["mac"] = "00:60:35:0B:00:%02X" % (n + 1)
        gateway["ip"] = "10.78.0.%d" % (11 + n)
        gateway["tags"] = tags
        gateways.append(gateway)
    with open(path, "w") as f:
        json.dump({"gateways": gateways}, f)
    return tags


def main():
    sim_exe, qvsctl, ticks, interval, work = sys.argv[1:6]
    ticks = int(ticks)
    plant = os.path.join(work, "plant.json")
    tags = write_plant(sim_exe, plant)

    journal = os.path.join(work, "journal.jsonl")
    sim = subprocess.Popen([sim_exe, "--plant", plant, "--listen", "127.0.0.1", "--http-port", "0",
                            "--ftp-port", "0", "--udp-bind", "127.0.0.1", "--udp-port", "0", "--journal", journal,
                            "--fault", "http,READ,delay=%d,lasting" % DELAY_MS],
                           stdout=subprocess.PIPE, text=True)
    try:
        ready = json.loads(sim.stdout.readline())
        plan = os.path.join(work, "plan.csv")
        with open(plan, "w") as f:
            f.write("address,password,tag\n")
            for gateway in ready["gateways"]:
                for tag in tags:
                    f.write("%s,admin,%s\n" % (gateway["host"], tag["NAME"]))
        peak = os.path.join(work, "peak")
        run = subprocess.run(["/usr/bin/time", "-f", "%M", "-o", peak, qvsctl, "watch", plan, "--interval", interval,
                              "--count", str(ticks), "--csv", "-"], capture_output=True, text=True)
        with open(peak) as f:
            peak_kib = int(f.read().split()[-1])
    finally:
        sim.terminate()
        sim.wait()
    if run.returncode != 0:
        sys.exit("qvsctl watch failed (%d): %s" % (run.returncode, run.stderr))

    rows = list(csv.reader(io.StringIO(run.stdout)))
    header, rows = rows[0], rows[1:]
    starts = [stamp(row[0]) for row in rows]
    empty = sum(1 for row in rows for cell in row[1:] if cell == "")
    reads = []
    with open(journal) as f:
        for line in f:
            entry = json.loads(line)
            if entry.get("transport") == "http" and entry.get("body", "").startswith("READ("):
                reads.append(stamp(entry["time"]))
    per_tick = GATEWAYS * TAGS_PER_GATEWAY
    if len(header) != per_tick + 1 or len(rows) != ticks or len(reads) != ticks * per_tick:
        sys.exit("unexpected run: %d columns, %d rows, %d READs" % (len(header), len(rows), len(reads)))
    ends = [reads[i * per_tick + per_tick - 1] + DELAY_MS for i in range(ticks)]
    gaps = [starts[i + 1] - ends[i] for i in range(ticks - 1)]
    periods = [starts[i + 1] - starts[i] for i in range(ticks - 1)]
    lengths = [ends[i] - starts[i] for i in range(ticks)]

    def show(name, values):
        print("%-34s median %7.1f ms   max %7.1f ms   min %7.1f ms" % (
            name, statistics.median(values), max(values), min(values)))

    print("qvsctl watch: %d tags on %d gateways (READ answered %d ms late), interval %s ms, %d ticks"
          % (per_tick, GATEWAYS, DELAY_MS, interval, ticks))
    show("end of a tick to the next start", gaps)
    show("start to start", periods)
    show("one tick (32 READs)", lengths)
    print("cells without a value: %d of %d" % (empty, ticks * per_tick))
    print("qvsctl peak resident memory: %.1f MiB" % (peak_kib / 1024.0))


if __name__ == "__main__":
    main()
