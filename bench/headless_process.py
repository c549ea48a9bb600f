"""Wall and CPU time of whole headless game processes, several builds side by
side (bench/README.md, "Headless process start and exit"):

    python3 bench/headless_process.py RUNS BINARY [BINARY ...]

Each round runs every row once with every binary in turn (so a change in the
machine's load hits all of them alike), RUNS rounds; prints the median and
the least of each. Rows: a 60 s online bot session, the start to the end of
the first frame, the start to the castle map through the online boot. Each
run gets a fresh data folder (--fresh-data) in a temporary folder; CPU is the
child's user + system time (wait4).
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def main():
    runs = int(sys.argv[1])
    binaries = sys.argv[2:]
    work = tempfile.mkdtemp(prefix="ir-process-bench-")
    script = os.path.join(work, "castle.script")
    with open(script, "w", encoding="utf-8") as f:
        f.write("wait-until screen LevelSelectionState\nquit\n")
    common = ["--headless", "--seed", "1", "--fresh-data", "--data-dir", os.path.join(work, "data")]
    rows = {
        "60 s online bot session": ["--bot", "--seconds", "60"],
        "start to the end of the first frame": ["--seconds", "0.0333"],
        "start to the castle map (online boot)": ["--script", script],
    }
    times = {(b, r): ([], []) for b in binaries for r in rows}
    for _ in range(runs):
        for row, args in rows.items():
            for binary in binaries:
                start = time.perf_counter()
                child = subprocess.Popen([binary] + common + args, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)
                _, status, usage = os.wait4(child.pid, 0)
                wall = time.perf_counter() - start
                if status != 0:
                    sys.exit(f"{binary} {' '.join(args)}: exit status {status}")
                times[(binary, row)][0].append(wall * 1000)
                times[(binary, row)][1].append((usage.ru_utime + usage.ru_stime) * 1000)
    shutil.rmtree(work)
    for row in rows:
        for binary in binaries:
            wall, cpu = times[(binary, row)]
            print(f"{row}, {binary}: wall {statistics.median(wall):.1f} ms (least {min(wall):.1f}), "
                  f"CPU {statistics.median(cpu):.1f} ms (least {min(cpu):.1f})")


if __name__ == "__main__":
    main()
