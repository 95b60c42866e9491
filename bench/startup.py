#!/usr/bin/env python3
"""Start-up time and peak memory of the window.

Starts its own Xvfb, then runs the program RUNS times (default 5) with a fresh
home folder and TESSALOOM_STARTUP_PROBE=1, which makes it print one line once
the first page has been painted. Reports, per run and as medians:
  - milliseconds from process start to that first painted page;
  - peak resident memory (VmHWM) of the program's own process, and of the
    program together with every process it started (the WebKit web and
    network processes and the lesson-generation daemon; the sum of each
    process's peak, sampled until two seconds after the first paint).

    python3 bench/startup.py build/main/tessaloom [RUNS]
"""
import os
import select
import signal
import statistics
import subprocess
import sys
import tempfile
import time


def children_of(pid):
    out = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            if int(fields[1]) == pid:
                out.append(int(entry))
        except OSError:
            continue
    return out


def tree(pid):
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        todo.extend(children_of(p))
    return found


def peak_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def one_run(binary, display, home):
    env = dict(os.environ, DISPLAY=display, HOME=home, TESSALOOM_STARTUP_PROBE="1")
    start = time.monotonic()
    proc = subprocess.Popen([binary], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, start_new_session=True)
    painted_ms = None
    peaks = {}
    buffer = b""
    deadline = start + 30
    try:
        while time.monotonic() < deadline:
            for p in tree(proc.pid):
                peaks[p] = max(peaks.get(p, 0), peak_kib(p))
            ready, _, _ = select.select([proc.stderr], [], [], 0.01)
            if ready:
                chunk = os.read(proc.stderr.fileno(), 4096)
                buffer += chunk
                if painted_ms is None and b"first page painted" in buffer:
                    painted_ms = (time.monotonic() - start) * 1000
                    deadline = time.monotonic() + 2
            if proc.poll() is not None:
                break
    finally:
        os.killpg(proc.pid, signal.SIGTERM)
        proc.wait()
    return painted_ms, peaks.get(proc.pid, 0), sum(peaks.values())


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    binary = os.path.realpath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    # Xvfb picks a free display and writes its number once it accepts clients.
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x900x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_end,))
    os.close(write_end)
    try:
        ready, _, _ = select.select([read_end], [], [], 30)
        number = os.read(read_end, 64).decode().strip() if ready else ""
        os.close(read_end)
        if not number:
            sys.exit("Xvfb did not start")
        display = f":{number}"
        results = []
        with tempfile.TemporaryDirectory() as home:
            for i in range(runs):
                painted, own, total = one_run(binary, display, home)
                if painted is None:
                    sys.exit(f"run {i + 1}: no first page within 30 s")
                results.append((painted, own, total))
                print(f"run {i + 1}: first page {painted:7.1f} ms, peak RSS {own / 1024:6.1f} MiB own, "
                      f"{total / 1024:6.1f} MiB with child processes")
        print(f"median of {runs}: first page {statistics.median(r[0] for r in results):.1f} ms, "
              f"peak RSS {statistics.median(r[1] for r in results) / 1024:.1f} MiB own, "
              f"{statistics.median(r[2] for r in results) / 1024:.1f} MiB with child processes")
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
