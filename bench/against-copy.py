#!/usr/bin/env python3
"""The command line's outputs against copying the same bytes, side by side in one run.

For each row: processor time (user + system, best of RUNS) and peak resident memory of the
command, and of `cp` of the file it wrote (or, for the preview, of making its script).
Usage: bench/against-copy.py [PATH/TO/morvelin]   (default: build/app/morvelin; RUNS=5)
"""
import os
import shutil
import subprocess
import sys
import tempfile

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROGRAM = sys.argv[1] if len(sys.argv) > 1 else os.path.join(TOP, "build", "app", "morvelin")
RUNS = int(os.environ.get("RUNS", "5"))


def section(name, columns, rows):
    """The sample section R-Test-1:200 with its grid enlarged, as bench/scripts_bench.cpp has it."""
    keys = [("Xo", 1650), ("Yo", 2550), ("Xd", 120), ("Yd", 100), ("Xs", 20), ("Ys", 20),
            ("Xn", columns), ("Yn", rows), ("LayB", "AFR05T-B"), ("LayC", "AFR05T-C"),
            ("LayH", "AFR05T-H"), ("LayK", "AFR05T-K"), ("LayL", "AFR03"), ("LayR", "AFR05T-R"),
            ("LayS", "AFR11"), ("PrefixK", "KONNEKTIONSLINJE"), ("TextB", 35), ("TextC", 5),
            ("TextH", 0.5), ("TextK", 0.7), ("TextR", 24), ("Crs", "EPSG:3006")]
    return "[%s]\r\n" % name + "".join("%s=%s\r\n" % kv for kv in keys)


def run_once(command, out):
    """Processor seconds and peak resident MB of one run of `command`, its outputs into `out`."""
    shutil.rmtree(out, ignore_errors=True)
    os.mkdir(out)
    with open(os.devnull, "wb") as null:
        child = subprocess.Popen(command, stdout=null, stderr=null)
        _, status, usage = os.wait4(child.pid, 0)
    if status != 0:
        sys.exit("failed: %s" % " ".join(command))
    return usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0


def measure(command, out):
    runs = [run_once(command, out) for _ in range(RUNS)]
    return min(t for t, _ in runs), max(m for _, m in runs)


def main():
    work = tempfile.mkdtemp()
    try:
        defs = os.path.join(work, "defs.ini")
        with open(defs, "w", newline="") as f:
            f.write(section("G300", 300, 300) + section("C150", 150, 150) +
                    section("I1000", 1000, 1000))
        out = os.path.join(work, "out")
        common = ["--definitions", defs, "--at", "2008-03-14T09:05:07"]
        grid = [PROGRAM, "grid", "--section", "G300", *common, "--out", out]
        rows = [
            ("grid script 300 x 300", grid),
            ("cross script 150 x 150", [PROGRAM, "cross", "--section", "C150", *common,
                                        "--out", out]),
            ("sheet index GeoJSON 1,000 x 1,000", [PROGRAM, "index", "--format", "geojson",
                                                   "--section", "I1000", *common, "--out", out]),
        ]
        print("%-36s %9s %9s   %s" % ("best of %d, user + system" % RUNS, "cpu", "peak", "ratio"))
        for label, command in rows:
            run_once(command, out)
            made = os.path.join(work, "made")
            os.replace(os.path.join(out, os.listdir(out)[0]), made)
            t, m = measure(command, out)
            ct, cm = measure(["cp", made, os.path.join(out, "copy")], out)
            size = os.path.getsize(made) / 1048576.0
            print("%-36s %7.3f s %6.1f MB   %5.2f x cp (%.3f s, %.1f MB)" %
                  (label, t, m, t / max(ct, 0.001), ct, size))
        preview = [PROGRAM, "preview", "grid", "--section", "G300", *common,
                   "--out", os.path.join(out, "grid.svg")]
        gt, _ = measure(grid, out)
        pt, pm = measure(preview, out)
        print("%-36s %7.3f s %6.1f MB   %5.2f x its script (%.3f s)" %
              ("SVG preview of the grid 300 x 300", pt, pm, pt / gt, gt))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
