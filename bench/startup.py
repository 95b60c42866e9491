#!/usr/bin/env python3
"""Start-up time and peak memory of the window, against a bare window.

Starts its own Xvfb, then runs the program RUNS times (default 5) with a fresh
home folder and TESSALOOM_STARTUP_PROBE=1, which makes it print one line once
the first page has been painted. Each run of the program is followed by a run
of the bare window (bench/bare_window.c: GTK 3 + WebKitGTK 4.1 and a one-line
page, nothing of ours), which reports its first paint the same way; the
program should stay within 1.2 times the bare window. Reports, per run and as
medians, for both:
  - milliseconds from process start to that first painted page;
  - peak resident memory (VmHWM) of the program's own process, and of the
    program together with every process it started (the WebKit web and
    network processes and the lesson-generation daemon; the sum of each
    process's peak, sampled until two seconds after the first paint).

    python3 bench/startup.py build/main/tessaloom [RUNS] [BARE_WINDOW]

BARE_WINDOW defaults to bench/bare_window in the same build folder.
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


GOAL = 1.2  # the program against the bare window, at most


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
        try:
            os.killpg(proc.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass  # it has ended by itself, its whole group with it
        proc.wait()
    if painted_ms is None:
        sys.stderr.write(buffer.decode(errors="replace")[-2000:])
    return painted_ms, peaks.get(proc.pid, 0), sum(peaks.values())


def medians(results):
    return tuple(statistics.median(r[i] for r in results) for i in range(3))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    binary = os.path.realpath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    bare = os.path.realpath(sys.argv[3]) if len(sys.argv) > 3 else os.path.join(
        os.path.dirname(os.path.dirname(binary)), "bench", "bare_window")
    if not os.access(bare, os.X_OK):
        sys.exit(f"no bare window at {bare} (build the bench/bare_window target)")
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
        results = {"program": [], "bare window": []}
        with tempfile.TemporaryDirectory() as home:
            # Alternating, so a slow patch of the machine hits both alike.
            for i in range(runs):
                for name, path in (("program", binary), ("bare window", bare)):
                    painted, own, total = one_run(path, display, home)
                    if painted is None:
                        sys.exit(f"{name} run {i + 1}: no first page within 30 s")
                    results[name].append((painted, own, total))
                    print(f"{name:>11} run {i + 1}: first page {painted:7.1f} ms, peak RSS {own / 1024:6.1f} MiB own, "
                          f"{total / 1024:6.1f} MiB with child processes")
        program, floor = medians(results["program"]), medians(results["bare window"])
        for name, m in (("program", program), ("bare window", floor)):
            print(f"median of {runs}, {name}: first page {m[0]:.1f} ms, peak RSS {m[1] / 1024:.1f} MiB own, "
                  f"{m[2] / 1024:.1f} MiB with child processes")
        ratios = [p / f if f else float("inf") for p, f in zip(program, floor)]
        print(f"program / bare window: first page {ratios[0]:.2f}x, peak RSS {ratios[1]:.2f}x own, "
              f"{ratios[2]:.2f}x with child processes (goal: at most {GOAL}x in first page and own peak RSS)")
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
