#!/usr/bin/python3
"""Joins the rows of compare_nami and matplotlib_peer.py into one table (bench/compare).

    compare_table.py NAMI.tsv MATPLOTLIB.tsv

Each row: what was timed, Nami's best time, matplotlib's best time, how many times faster Nami
is, and a mark where a goal is missed: at least 20 times faster than matplotlib, a redraw at
100 % within 5 ms, a series converted at 100 files per second or more.
"""
import sys

RATIO_GOAL = 20.0
REDRAW_GOAL = 0.005   # seconds, a redraw at 100 %
SERIES_GOAL = 0.010   # seconds per file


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
        if not ratio >= RATIO_GOAL:
            misses.append("ratio < %g" % RATIO_GOAL)
        if key.endswith("/100") and n > REDRAW_GOAL:
            misses.append("> %g ms" % (REDRAW_GOAL * 1e3))
        if key.startswith("series/") and n > SERIES_GOAL:
            misses.append("< %g files/s" % (1 / SERIES_GOAL))
        short += bool(misses)
        note = ", ".join(misses) if misses else "ok"
        if key.startswith("series/"):
            note += "  (Nami %.0f files/s, matplotlib %.1f files/s)" % (1 / n, 1 / p)
        print("%-*s  %s  %s  %7.1fx  %s" % (width, key, fmt(n), fmt(p), ratio, note))
    print("-" * (width + 46))
    print("%d of %d rows miss a goal" % (short, len(order)))


if __name__ == "__main__":
    main()
