#!/usr/bin/env python3
"""The 128-gateway part of fleet_send.sh: runs `qvsctl fleet send` on WORK/one.csv (one gateway
alone, for the ideal) and on WORK/plan.csv at --parallel 32 and 128, sampling qvsctl's
descriptors, and prints wall time, ideal, efficiency, peak resident memory, the most
descriptors held, and the CPU time per exchange of qvsctl and of the emulators. Then,
with the delay cleared, 1,000 sends (the plan's gateways over and over) at --parallel 32
against the 128 of the plan alone: the descriptors and memory must not grow with the sends.
   fleet_run.py QVSCTL WORK CONTROL_PORTS ROUNDS SIM_PIDS   (the emulators' ports and pids,
   comma-separated: the plant may be shared out over several)"""
import math
import os
import subprocess
import sys
import time
import urllib.request

qvsctl, work, rounds = sys.argv[1], sys.argv[2], int(sys.argv[4])
controls = [int(port) for port in sys.argv[3].split(",")]
sims = [int(pid) for pid in sys.argv[5].split(",")]
# The plant is on loopback: never through a proxy of the environment.
opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))


def exchanges_so_far():
    """HTTP requests the emulators have journaled (each keeps its last 20000)."""
    lines = [line for control in controls for line in opener.open(f"http://127.0.0.1:{control}/journal").read().splitlines()]
    return sum(1 for line in lines if b'"transport":"http"' in line)


def sim_cpu():
    """The emulators' CPU seconds so far (user and system)."""
    ticks = 0
    for sim in sims:
        fields = open(f"/proc/{sim}/stat").read().rsplit(")", 1)[1].split()
        ticks += int(fields[11]) + int(fields[12])
    return ticks / os.sysconf("SC_CLK_TCK")


def run(plan, parallel):
    """One send: wall seconds, exit code, most descriptors seen, peak resident MB."""
    start = time.perf_counter()
    with open(os.path.join(work, "out.txt"), "wb") as out:
        process = subprocess.Popen([qvsctl, "fleet", "send", plan, "--parallel", str(parallel)], stdout=out)
    fd_dir = f"/proc/{process.pid}/fd"
    most_fds = 0
    while True:
        pid, status, usage = os.wait4(process.pid, os.WNOHANG)
        if pid:
            break
        try:
            most_fds = max(most_fds, len(os.listdir(fd_dir)))
        except OSError:
            pass
        time.sleep(0.002)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    return wall, process.returncode, most_fds, usage.ru_maxrss / 1024


def best_of(plan, parallel):
    best = None
    for _ in range(rounds):
        before, sim_before = os.times(), sim_cpu()
        wall, code, fds, rss = run(plan, parallel)
        after, sim_after = os.times(), sim_cpu()
        if code != 0:
            sys.stdout.write(open(os.path.join(work, "out.txt")).read())
            sys.exit(f"fleet send --parallel {parallel} failed ({code})")
        cpu = (after.children_user - before.children_user) + (after.children_system - before.children_system)
        if best is None or wall < best[0]:
            best = (wall, fds, cpu, sim_after - sim_before, rss)
    return best


counted = exchanges_so_far()
alone, _, alone_cpu, _, _ = best_of(os.path.join(work, "one.csv"), 1)
per_gateway = (exchanges_so_far() - counted) // rounds
print(f"128 gateways x 128 tags, every reply 15 ms late: one gateway alone {alone:.2f} s "
      f"({per_gateway} exchanges, qvsctl CPU {alone_cpu / per_gateway * 1e6:.0f} us per exchange with its start-up), "
      f"best of {rounds} rounds")
gateways = sum(1 for _ in open(os.path.join(work, "plan.csv"))) - 1
for parallel in (32, 128):
    wall, fds, cpu, emulator, rss = best_of(os.path.join(work, "plan.csv"), parallel)
    ideal = math.ceil(gateways / parallel) * alone
    per_exchange = cpu / (per_gateway * gateways) * 1e6
    print(f"  --parallel {parallel:3}: {wall:.2f} s, ideal {ideal:.2f} s, efficiency {100 * ideal / wall:.0f} %; "
          f"qvsctl peak {rss:.0f} MB resident, at most {fds} descriptors, "
          f"CPU {cpu:.2f} s = {per_exchange:.0f} us per exchange; "
          f"kavro-sim CPU {emulator:.2f} s = {emulator / (per_gateway * gateways) * 1e6:.0f} us per exchange"
          + (f" ({len(sims)} emulators)" if len(sims) > 1 else ""))
print("  " + open(os.path.join(work, "out.txt")).read().splitlines()[-1])

# Bounded over many sends: the most descriptors and the peak memory of 1,000 sends at
# --parallel 32 against those of the plan's 128, the delay cleared so it takes seconds.
for control in controls:
    opener.open(urllib.request.Request(f"http://127.0.0.1:{control}/clear", data=b"", method="POST")).read()
rows = open(os.path.join(work, "plan.csv")).read().splitlines()
many = os.path.join(work, "many.csv")
with open(many, "w") as f:
    f.write("\n".join([rows[0]] + [rows[1 + i % (len(rows) - 1)] for i in range(1000)]) + "\n")
for plan, sends in ((os.path.join(work, "plan.csv"), gateways), (many, 1000)):
    wall, code, fds, rss = run(plan, 32)
    if code != 0:
        sys.exit(f"fleet send of {sends} failed ({code})")
    print(f"  {sends:4} sends at --parallel 32, no delay: {wall:.1f} s, at most {fds} descriptors, "
          f"peak {rss:.0f} MB resident")
