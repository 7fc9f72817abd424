#!/usr/bin/python3
"""matplotlib's streamplot on the field of Nami's streamline benchmark (bench_streamlines).

streamplot draws only on a uniform rectilinear grid, so the curvilinear field is first
resampled onto one: the grid's cells are cut into triangles and the velocity interpolated
linearly (matplotlib.tri) at nx x nx points over the grid's extent, masked inside the body.
That resampling is done once and timed apart; each timed row is streamplot with its drawing,
in a kept figure 500 pixels wide (the frame's 90 % box, as Nami's picture at 100 %), the last
plot's lines and arrows removed first, rendered by the Agg backend.

    streamplot_peer.py --grid OGRID150.GRD --vector OGRID150.V [--min-time S]

The files come from compare_nami --generate DIR. The density of each row gives about as many
lines across the picture as Nami's separation in pixels does (450 / separation lines over
the box, matplotlib's density 1 being 30). Prints: key, TAB, best seconds, TAB, median
seconds, TAB, repetitions; then a comment line with the density and the number of straight
pieces in the lines drawn.
"""
import argparse
import time

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import matplotlib.tri as mtri  # noqa: E402
import numpy as np  # noqa: E402

DPI = 100
WIDTH = 500  # pixels, Nami's picture at 100 %
SEPARATIONS = (10, 20, 40)  # pixels between lines, as bench_streamlines


def read_nodes(path):
    """A node file: header i_first i_last j_first j_last, then one line per node, i outer."""
    with open(path) as f:
        i0, i1, j0, j1 = (int(t) for t in f.readline().split()[:4])
    values = np.loadtxt(path, skiprows=1, ndmin=2)
    return values.reshape(i1 - i0 + 1, j1 - j0 + 1, -1)


def resample(grid, vector, nx):
    """The velocity on nx x nx points over the grid's extent, masked where no cell is."""
    x, y = grid[:, :, 0], grid[:, :, 1]
    ni, nj = x.shape
    index = np.arange(ni * nj).reshape(ni, nj)
    a, b = index[:-1, :-1].ravel(), index[1:, :-1].ravel()
    c, d = index[1:, 1:].ravel(), index[:-1, 1:].ravel()
    triangles = np.concatenate([np.stack([a, b, c], 1), np.stack([a, c, d], 1)])
    # The closed grid's last line lies on its first: a triangulation wants each point once.
    points, first, inverse = np.unique(np.stack([x.ravel(), y.ravel()], 1), axis=0,
                                       return_index=True, return_inverse=True)
    tri = mtri.Triangulation(points[:, 0], points[:, 1], inverse[triangles])
    gx = np.linspace(x.min(), x.max(), nx)
    gy = np.linspace(y.min(), y.max(), nx)
    X, Y = np.meshgrid(gx, gy)
    u = mtri.LinearTriInterpolator(tri, vector[:, :, 0].ravel()[first])(X, Y)
    v = mtri.LinearTriInterpolator(tri, vector[:, :, 1].ravel()[first])(X, Y)
    return gx, gy, u, v


def time_row(key, work, min_time):
    """Runs work once untimed, then until min_time has passed (3..500 times)."""
    work()
    times = []
    start = time.perf_counter()
    while len(times) < 3 or (time.perf_counter() - start < min_time and len(times) < 500):
        t0 = time.perf_counter()
        work()
        times.append(time.perf_counter() - t0)
    times.sort()
    print("%s\t%.9f\t%.9f\t%d" % (key, times[0], times[len(times) // 2], len(times)), flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--grid", required=True)
    parser.add_argument("--vector", required=True)
    parser.add_argument("--min-time", type=float, default=1.0)
    parser.add_argument("--resample", type=int, default=150, help="points a side")
    args = parser.parse_args()

    grid, vector = read_nodes(args.grid), read_nodes(args.vector)
    t0 = time.perf_counter()
    gx, gy, u, v = resample(grid, vector, args.resample)
    resampling = time.perf_counter() - t0
    print("resample-%d\t%.9f\t%.9f\t1" % (args.resample, resampling, resampling), flush=True)

    height = WIDTH * (gy[-1] - gy[0]) / (gx[-1] - gx[0])
    fig = plt.figure(figsize=(WIDTH / DPI, height / DPI), dpi=DPI)
    ax = fig.add_axes([0.05, 0.05, 0.9, 0.9])
    ax.set_axis_off()
    ax.set_aspect("equal", adjustable="datalim")
    ax.set_xlim(gx[0], gx[-1])
    ax.set_ylim(gy[0], gy[-1])

    for separation in SEPARATIONS:
        density = WIDTH * 0.9 / separation / 30
        drawn = {}

        def work():
            for artist in list(ax.collections) + list(ax.patches):
                artist.remove()
            lines = ax.streamplot(gx, gy, u, v, density=density, color="k", linewidth=1)
            fig.canvas.draw()
            drawn["pieces"] = len(lines.lines.get_segments())

        time_row("streamplot-sep%d/100" % separation, work, args.min_time)
        print("# separation %d: density %.2f, %d straight pieces" % (separation, density,
                                                                    drawn["pieces"]), flush=True)


if __name__ == "__main__":
    main()
