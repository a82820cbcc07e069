#!/usr/bin/env python3
"""Start to first frame, measured apart from bench_start_and_memory.

A second opinion on the project's harness, sharing none of its code: each
program is started on a fresh pseudo-terminal with posix_spawn (a vfork-like
clone, as the harness's vfork), the clock running from just before the spawn
to the last byte before 60 ms of silence. Programs take turns, round after
round, so a busy machine slows them alike. Besides the median it prints the
quartiles, and the minor page faults the program had taken and the time it
had spent on a CPU, its own and the kernel's on its behalf, both read from
/proc as its first bytes arrive (a few microseconds after its write).

Usage: tools/pty-first-frame.py ROWS RUNS DIR PROGRAM [PROGRAM...]
(each PROGRAM an absolute path, started without arguments in DIR)
"""
import fcntl
import os
import select
import statistics
import struct
import sys
import termios
import time

SILENCE_S = 0.060
GIVE_UP_S = 5.0


def environment():
    env = {k: v for k, v in os.environ.items() if k not in ("TERM", "LANG")}
    env["TERM"] = "xterm-256color"
    env["LANG"] = "C.UTF-8"
    return env


def usage(pid):
    """Minor page faults and CPU time in ms so far, or (None, None)."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            faults = int(stat.read().rsplit(")", 1)[1].split()[7])
        with open(f"/proc/{pid}/schedstat") as schedstat:
            return faults, int(schedstat.read().split()[0]) / 1e6
    except OSError:
        return None, None


def run_once(program, rows, env):
    master, slave = os.openpty()
    fcntl.ioctl(master, termios.TIOCSWINSZ, struct.pack("HHHH", rows, 80, 0, 0))
    slave_name = os.ttyname(slave)
    os.close(slave)
    # The new session's first terminal opened becomes its controlling one.
    actions = [
        (os.POSIX_SPAWN_CLOSE, master),
        (os.POSIX_SPAWN_OPEN, 0, slave_name, os.O_RDWR, 0),
        (os.POSIX_SPAWN_DUP2, 0, 1),
        (os.POSIX_SPAWN_DUP2, 0, 2),
    ]
    started = time.perf_counter()
    pid = os.posix_spawn(program, [program], env, file_actions=actions, setsid=True)
    last = faults = cpu_ms = None
    poller = select.poll()
    poller.register(master, select.POLLIN)
    give_up = started + GIVE_UP_S
    while time.perf_counter() < give_up:
        if not poller.poll(SILENCE_S * 1000):
            break
        try:
            data = os.read(master, 65536)
        except OSError:
            break
        if not data:
            break
        last = time.perf_counter()
        if faults is None:
            faults, cpu_ms = usage(pid)
    os.kill(pid, 15)
    os.waitpid(pid, 0)
    os.close(master)
    return (None if last is None else (last - started) * 1000.0), faults, cpu_ms


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    rows, runs, directory = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
    programs = sys.argv[4:]
    os.chdir(directory)
    env = environment()
    times = {p: [] for p in programs}
    faults = {p: [] for p in programs}
    cpu = {p: [] for p in programs}
    for _ in range(runs):
        for program in programs:
            ms, minflt, cpu_ms = run_once(program, rows, env)
            if ms is None:
                sys.exit(f"{program}: no frame")
            times[program].append(ms)
            if minflt is not None:
                faults[program].append(minflt)
            if cpu_ms is not None:
                cpu[program].append(cpu_ms)
    base = statistics.median(times[programs[0]])
    print(f"80 x {rows}, {runs} interleaved runs (outside harness)")
    print(f"  {'':24} {'median ms':>9} {'quartiles':>13} {'x first':>8} {'+ms':>6} {'faults':>6} {'CPU ms':>6}")
    for program in programs:
        q1, q2, q3 = statistics.quantiles(times[program], n=4)
        median = statistics.median(times[program])
        minflt = statistics.median(faults[program]) if faults[program] else float("nan")
        cpu_ms = statistics.median(cpu[program]) if cpu[program] else float("nan")
        print(f"  {os.path.basename(program):24} {median:9.2f} {q1:6.2f}-{q3:<6.2f} "
              f"{median / base:8.2f} {median - base:+6.2f} {minflt:6.0f} {cpu_ms:6.2f}")


if __name__ == "__main__":
    main()
