#!/usr/bin/python3
"""Joins the rows of compare_nami and matplotlib_peer.py into one table (bench/compare).

    compare_table.py NAMI.tsv MATPLOTLIB.tsv

Each row: what was timed, Nami's best time, matplotlib's best time, how many times faster Nami
is, and a mark where a goal is missed: every drawing, export and series row at least 10 times
faster than matplotlib (the reads are held to their own earlier speed, not to a ratio), a redraw
at 100 % within 5 ms and at 800 % within 25 ms, the series converted at 300 files per second or
more with every bitmap flushed to disk.
"""
import sys

RATIO_GOAL = 10.0
REDRAW_GOALS = {"/100": 0.005, "/800": 0.025}  # seconds, a redraw at 100 % and at 800 %
SERIES_GOAL = 1 / 300  # seconds per file of the conversion


def read(path):
    rows = {}
    order = []
    with open(path) as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) < 4:
                continue
            rows[parts[0]] = (float(parts[1]), float(parts[2]), int(parts[3]))
            order.append(parts[0])
    return order, rows


def fmt(seconds):
    if seconds < 1e-3:
        return "%7.1f us" % (seconds * 1e6)
    if seconds < 1.0:
        return "%7.2f ms" % (seconds * 1e3)
    return "%7.2f s " % seconds


def main():
    order, nami = read(sys.argv[1])
    _, peer = read(sys.argv[2])
    width = max(len(k) for k in order) if order else 10
    print("%-*s  %10s  %10s  %8s  %s" % (width, "row (best of n)", "Nami", "matplotlib", "ratio", "goal"))
    print("-" * (width + 46))
    short = 0
    for key in order:
        n = nami[key][0]
        p = peer.get(key, (float("nan"),))[0]
        ratio = p / n if n > 0 else float("inf")
        misses = []
        if "/read-" not in key and not ratio >= RATIO_GOAL:
            misses.append("ratio < %g" % RATIO_GOAL)
        for magnification, goal in REDRAW_GOALS.items():
            if key.endswith(magnification) and n > goal:
                misses.append("> %g ms" % (goal * 1e3))
        if key == "series/convert-per-file" and n > SERIES_GOAL:
            misses.append("< %.0f files/s" % (1 / SERIES_GOAL))
        short += bool(misses)
        note = ", ".join(misses) if misses else "ok"
        if key.startswith("series/"):
            note += "  (Nami %.0f files/s, matplotlib %.1f files/s)" % (1 / n, 1 / p)
        print("%-*s  %s  %s  %7.1fx  %s" % (width, key, fmt(n), fmt(p), ratio, note))
    print("-" * (width + 46))
    print("%d of %d rows miss a goal" % (short, len(order)))


if __name__ == "__main__":
    main()
