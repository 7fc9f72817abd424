#!/usr/bin/python3
"""The matplotlib half of the side-by-side timing (bench/compare).

Draws what Nami draws on the same files, each the fastest way we found to draw that picture
with matplotlib (bench/README.md says why each is): the grid lines, open arrows at every node
and thinned, 100 black and 20 coloured contour levels, a cell fill of 255 colours, the four
kinds of profile, each into a picture 500 pixels wide (4000 at 800 %) rendered by the Agg
backend; the file reads; an SVG export of the contour picture (the vector format matplotlib
writes, as GRA is Nami's); and the conversion of a series of vector files into one 640 x 480
bitmap each.

Like Nami's plot window, which keeps its window and redraws its picture, each picture keeps
its figure, axes and colour bar and a redraw replaces only the plot's own artists.

    matplotlib_peer.py --case NAME:GRID:VECTOR:SCALAR ... [--series DIR] --work DIR [--min-time S]

Prints the same rows as compare_nami: key, TAB, best seconds, TAB, median seconds, TAB,
repetitions.
"""
import argparse
import glob
import os
import sys
import time

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
from matplotlib.collections import LineCollection  # noqa: E402
from matplotlib.colors import ListedColormap  # noqa: E402
from PIL import Image  # noqa: E402

MIN_TIME = 0.4
DPI = 100
# matplotlib's contour routines: the marching-squares kernel of 2005, the default of 2014 and
# contourpy's serial one. CONTOUR_ALGORITHM is the fastest on both grids (bench/README.md).
CONTOUR_ALGORITHM = "mpl2005"


def time_row(key, work):
    """Runs work once untimed, then until MIN_TIME has passed (3..500 times)."""
    work()
    times = []
    start = time.perf_counter()
    while len(times) < 3 or (time.perf_counter() - start < MIN_TIME and len(times) < 500):
        t0 = time.perf_counter()
        work()
        times.append(time.perf_counter() - t0)
    times.sort()
    print("%s\t%.9f\t%.9f\t%d" % (key, times[0], times[len(times) // 2], len(times)), flush=True)


def read_nodes(path):
    """A node file: header i_first i_last j_first j_last, then one line per node, i outer.

    numpy.loadtxt parses in C since numpy 1.23; on the 150 x 150 files it is about twice as
    fast as numpy.fromfile and no slower than one split of the whole text (on the small
    sample all three take about 0.2 ms)."""
    with open(path) as f:
        i0, i1, j0, j1 = (int(t) for t in f.readline().split()[:4])
    values = np.loadtxt(path, skiprows=1, ndmin=2)
    return values.reshape(i1 - i0 + 1, j1 - j0 + 1, -1)


def jet256():
    """Nami's ramp: blue, cyan, green, yellow, red in four steps of 64."""
    k = np.arange(256)
    r = np.select([k < 128, k < 192, True], [0, np.round(255 * (k - 128) / 63), 255])
    g = np.select([k < 64, k < 192, True], [np.round(255 * k / 63), 255, np.round(255 * (255 - k) / 63)])
    b = np.select([k < 64, k < 128, True], [255, np.round(255 * (127 - k) / 63), 0])
    return ListedColormap(np.stack([r, g, b], axis=1) / 255.0)


def ramp(n):
    """n colours of Nami's ramp, one a band: with the plain linear norm each of n equal bands
    of the scale takes one colour, as a BoundaryNorm of n + 1 boundaries would, and its
    colour bar is one mesh of n cells instead of n patches."""
    return ListedColormap(jet256()(np.linspace(0, 1, n)))


class Case:
    def __init__(self, name, grid, vector, scalar):
        self.name = name
        self.grid_path, self.vector_path, self.scalar_path = grid, vector, scalar
        g = read_nodes(grid)
        self.x, self.y = g[:, :, 0], g[:, :, 1]
        v = read_nodes(vector)
        self.u, self.v = v[:, :, 0], v[:, :, 1]
        self.s = read_nodes(scalar)[:, :, 0]
        self.dx = self.x.max() - self.x.min()
        self.dy = self.y.max() - self.y.min()
        self.dmax = max(self.dx, self.dy)
        self.ratio = self.dy / self.dx


class Picture:
    """A figure of Nami's picture size with one axes over the frame's 90 % box, kept from one
    redraw to the next: the axes (with its limits), the colour bar's axes and the two scale
    texts are made once, and each redraw replaces only the plot's artists."""

    def __init__(self, case, magni, bar=False, chart=False):
        w = 500 * magni / 100
        h = w * case.ratio
        if bar:
            h *= 1.2
        self.fig = plt.figure(figsize=(w / DPI, h / DPI), dpi=DPI)
        self.case = case
        bottom = 0.05 / 1.2 + 0.2 / 1.2 if bar else 0.05
        height = 0.9 / 1.2 if bar else 0.9
        self.ax = self.fig.add_axes([0.05, bottom, 0.9, height])
        self.ax.set_axis_off()
        self.chart = chart
        if not chart:
            # The frame shows the grid's extent at equal scales, whatever is drawn in it.
            self.ax.set_aspect("equal", adjustable="datalim")
            self.ax.set_xlim(case.x.min(), case.x.max())
            self.ax.set_ylim(case.y.min(), case.y.max())
        self.cax = self.fig.add_axes([0.05, 0.1 / 1.2, 0.9, 0.05 / 1.2]) if bar else None
        self.cbar = None
        self.scale_texts = None

    def start(self):
        ax = self.ax
        for artist in ax.collections + ax.lines + ax.texts:
            artist.remove()
        return ax

    def colour_bar(self, mappable):
        if self.cbar is None:
            self.cbar = self.fig.colorbar(mappable, cax=self.cax, orientation="horizontal", ticks=[])
            self.scale_texts = (self.fig.text(0.05, 0.02, "", fontsize=6),
                                self.fig.text(0.85, 0.02, "", fontsize=6))
        else:
            # A new mappable brings a new norm, and with it the default ticks: none are drawn.
            self.cbar.update_normal(mappable)
            self.cbar.set_ticks([])
        s = self.case.s
        self.scale_texts[0].set_text("%.7f" % s.min())
        self.scale_texts[1].set_text("%.7f" % s.max())

    def render(self):
        if self.chart:
            self.ax.relim()
            self.ax.autoscale_view()
        self.fig.canvas.draw()
        return self.fig.canvas.buffer_rgba()


def outline(ax, c):
    ring = np.concatenate([
        np.stack([c.x[:, 0], c.y[:, 0]], 1), np.stack([c.x[-1, :], c.y[-1, :]], 1),
        np.stack([c.x[::-1, -1], c.y[::-1, -1]], 1), np.stack([c.x[0, ::-1], c.y[0, ::-1]], 1)])
    ax.plot(ring[:, 0], ring[:, 1], color="k", linewidth=3)


def draw_grid(p, c):
    ax = p.start()
    # Both families of grid lines in one collection: the i lines are the rows of the node
    # arrays, the j lines their columns.
    xy = np.stack([c.x, c.y], -1)
    ax.add_collection(LineCollection(list(xy) + list(xy.transpose(1, 0, 2)), colors="0.75",
                                     linewidths=1))
    outline(ax, c)
    p.render()


def arrow_segments(x, y, u, v, scale, span=0.25, width=0.15):
    """Nami's open arrows as line segments: the shaft from the node to the tip and two barbs
    from the tip, reaching back span and width / 2 to each side, in arrow lengths."""
    tip = np.stack([x + u * scale, y + v * scale], -1).reshape(-1, 2)
    base = np.stack([x, y], -1).reshape(-1, 2)
    along = tip - base
    back = tip - span * along
    side = 0.5 * width * np.stack([-along[:, 1], along[:, 0]], -1)
    starts = np.concatenate([base, back + side, back - side])
    return np.stack([starts, np.concatenate([tip, tip, tip])], 1)


def one_line(segments):
    """Segments as the x and y of one polyline broken by NaN: Agg strokes it as one path,
    where a LineCollection strokes each of its 67 500 segments (three a node on the O-grid) as
    a path of its own, three to four times slower."""
    breaks = np.full((len(segments), 1, 2), np.nan)
    points = np.concatenate([segments, breaks], 1).reshape(-1, 2)
    return points[:, 0], points[:, 1]


def arrow_scale(c, u, v):
    """Grid units per unit of velocity: the longest arrow is 5 % of the larger extent."""
    return 0.05 * c.dmax / np.hypot(u, v).max()


def draw_arrows(p, c, stride_i=1, stride_j=1):
    ax = p.start()
    x, y = c.x[::stride_i, ::stride_j], c.y[::stride_i, ::stride_j]
    u, v = c.u[::stride_i, ::stride_j], c.v[::stride_i, ::stride_j]
    ax.plot(*one_line(arrow_segments(x, y, u, v, arrow_scale(c, c.u, c.v))), color="k",
            linewidth=1)
    outline(ax, c)
    p.render()


def dot_strides(c, magni):
    """Node strides that keep arrows about 10 pixels apart, as the dot thinning aims to."""
    pixels = 500 * magni / 100 * 0.9 / c.dx
    di = np.median(np.hypot(np.diff(c.x, axis=0), np.diff(c.y, axis=0))) * pixels
    dj = np.median(np.hypot(np.diff(c.x, axis=1), np.diff(c.y, axis=1))) * pixels
    return max(1, int(round(10 / max(di, 1e-9)))), max(1, int(round(10 / max(dj, 1e-9))))


def levels(c, n):
    return np.linspace(c.s.min(), c.s.max(), n + 1)[:-1]


def contour_black(p, c, n=100):
    ax = p.start()
    ax.contour(c.x, c.y, c.s, levels=levels(c, n), colors="k", linewidths=1,
               algorithm=CONTOUR_ALGORITHM)
    outline(ax, c)


def draw_contour_black(p, c, n=100):
    contour_black(p, c, n)
    p.render()


def draw_contour_colour(p, c, n=20):
    ax = p.start()
    cs = ax.contour(c.x, c.y, c.s, levels=levels(c, n), cmap=jet256(), linewidths=1,
                    algorithm=CONTOUR_ALGORITHM)
    outline(ax, c)
    p.colour_bar(cs)
    p.render()


def draw_fill(p, c, n=255):
    ax = p.start()
    mesh = ax.pcolormesh(c.x, c.y, c.s[:-1, :-1], cmap=ramp(n), vmin=c.s.min(), vmax=c.s.max(),
                         shading="flat")
    outline(ax, c)
    p.colour_bar(mesh)
    p.render()


def draw_profiles_all(p, c, step=1):
    ax = p.start()
    f = c.dmax / c.s.max() * 5 * 0.04
    rows = slice(0, c.x.shape[0], step + 1)
    x, y, s = c.x[rows], c.y[rows], c.s[rows]
    base = np.stack([x, y], -1)
    prof = np.stack([x + f * s, y], -1)
    # The base lines and the profiles in one collection, coloured line by line.
    colours = ["r"] * len(base) + ["k"] * len(prof)
    ax.add_collection(LineCollection(list(base) + list(prof), colors=colours, linewidths=1))
    outline(ax, c)
    p.render()


def draw_profile_column(p, c):
    ax = p.start()
    i = c.x.shape[0] // 2
    f = c.dmax / c.s.max() * 5 * 0.1
    ax.plot(c.x[i], c.y[i], color="r", linewidth=1)
    ax.plot(c.x[i] + f * c.s[i], c.y[i], color="k", linewidth=1)
    outline(ax, c)
    p.render()


def draw_profile_row(p, c):
    ax = p.start()
    j = c.x.shape[1] // 2
    f = c.dmax / c.s.max() * 5 * 0.04
    ax.plot(c.x[:, j], c.y[:, j], color="r", linewidth=1)
    ax.plot(c.x[:, j], c.y[:, j] + f * c.s[:, j], color="k", linewidth=1)
    outline(ax, c)
    p.render()


def draw_profile_detail(p, c):
    ax = p.start()
    i = c.x.shape[0] // 2
    ax.plot(c.y[i], c.s[i], color="k", linewidth=1)
    ax.axhline(0.0, color="b", linewidth=1)
    ax.text(0.0, 0.0, "%.7f" % c.s[i].min(), transform=ax.transAxes, fontsize=6)
    ax.text(0.0, 1.0, "%.7f" % c.s[i].max(), transform=ax.transAxes, fontsize=6)
    p.render()


def time_case(c, work):
    time_row(c.name + "/read-grid", lambda: read_nodes(c.grid_path))
    time_row(c.name + "/read-vector", lambda: read_nodes(c.vector_path))
    time_row(c.name + "/read-scalar", lambda: read_nodes(c.scalar_path))
    for magni in (100, 800):
        m = str(magni)
        plain = Picture(c, magni)
        contour_bar = Picture(c, magni, bar=True)
        fill_bar = Picture(c, magni, bar=True)
        chart = Picture(c, magni, chart=True)
        time_row(c.name + "/grid/" + m, lambda: draw_grid(plain, c))
        time_row(c.name + "/arrows-grid/" + m, lambda: draw_arrows(plain, c))
        si, sj = dot_strides(c, magni)
        time_row(c.name + "/arrows-dot/" + m, lambda: draw_arrows(plain, c, si, sj))
        time_row(c.name + "/contour100/" + m, lambda: draw_contour_black(plain, c))
        time_row(c.name + "/contour20colour/" + m, lambda: draw_contour_colour(contour_bar, c))
        time_row(c.name + "/fill255/" + m, lambda: draw_fill(fill_bar, c))
        time_row(c.name + "/profile-ke/" + m, lambda: draw_profiles_all(plain, c))
        time_row(c.name + "/profile-column/" + m, lambda: draw_profile_column(plain, c))
        time_row(c.name + "/profile-row/" + m, lambda: draw_profile_row(plain, c))
        time_row(c.name + "/profile-detail/" + m, lambda: draw_profile_detail(chart, c))
        if magni == 100:
            svg = os.path.join(work, c.name + ".svg")

            # savefig draws the figure itself: no Agg picture is rendered first.
            def export():
                contour_black(plain, c)
                plain.fig.savefig(svg, format="svg")

            time_row(c.name + "/gra-contour100", export)
        for picture in (plain, contour_bar, fill_bar, chart):
            plt.close(picture.fig)


def time_series(folder, work):
    grids = sorted(glob.glob(os.path.join(folder, "*.GRD")))
    series = sorted(glob.glob(os.path.join(folder, "*.V")))
    if not grids or not series:
        print("no series in " + folder, file=sys.stderr)
        return
    out = os.path.join(work, "series-mpl")
    os.makedirs(out, exist_ok=True)

    # One figure for the run, as Nami keeps one window: each file only replaces the arrows'
    # line.
    def convert():
        g = read_nodes(grids[0])
        x, y = g[:, :, 0], g[:, :, 1]
        fig = plt.figure(figsize=(640 / DPI, 480 / DPI), dpi=DPI)
        dmax = max(x.max() - x.min(), y.max() - y.min())
        ax = fig.add_axes([0.1, 0.2, 0.8, 0.8])
        ax.set_axis_off()
        ax.set_aspect("equal", adjustable="datalim")
        ax.set_xlim(x.min(), x.max())
        ax.set_ylim(y.min(), y.max())
        arrows, = ax.plot([], [], color="k", linewidth=1)
        for path in series:
            v = read_nodes(path)
            u, w = v[:, :, 0], v[:, :, 1]
            arrows.set_data(*one_line(arrow_segments(x, y, u, w, 0.05 * dmax / np.hypot(u, w).max())))
            fig.canvas.draw()
            image = Image.frombuffer("RGBA", fig.canvas.get_width_height(),
                                     fig.canvas.buffer_rgba(), "raw", "RGBA", 0, 1)
            name = os.path.splitext(os.path.basename(path))[0] + ".bmp"
            image.convert("RGB").save(os.path.join(out, name), format="BMP")
        plt.close(fig)

    convert()
    times = []
    start = time.perf_counter()
    while len(times) < 3 or (time.perf_counter() - start < 2 * MIN_TIME and len(times) < 200):
        t0 = time.perf_counter()
        convert()
        times.append((time.perf_counter() - t0) / len(series))
    times.sort()
    print("series/convert-per-file\t%.9f\t%.9f\t%d" % (times[0], times[len(times) // 2], len(times)),
          flush=True)


def main():
    global MIN_TIME
    parser = argparse.ArgumentParser()
    parser.add_argument("--case", action="append", default=[])
    parser.add_argument("--series")
    parser.add_argument("--work", required=True)
    parser.add_argument("--min-time", type=float, default=MIN_TIME)
    args = parser.parse_args()
    MIN_TIME = args.min_time
    os.makedirs(args.work, exist_ok=True)
    for spec in args.case:
        name, grid, vector, scalar = spec.split(":")
        time_case(Case(name, grid, vector, scalar), args.work)
        time_vector_exports(Case(name, grid, vector, scalar), args.work)
    if args.series:
        time_series(args.series, args.work)


def time_vector_exports(c, work):
    """savefig to SVG and PDF of the 100-level contour plot and of the 255-band fill at 100 %,
    drawing included, against Nami's SVG and PDF files of the same windows."""
    plain = Picture(c, 100)
    barred = Picture(c, 100, bar=True)
    for name, picture, draw in (("contour100", plain, lambda: draw_contour_black(plain, c)),
                                ("fill255", barred, lambda: draw_fill(barred, c))):
        for fmt in ("svg", "pdf"):
            path = os.path.join(work, "%s-%s.%s" % (c.name, name, fmt))

            def export(picture=picture, draw=draw, path=path, fmt=fmt):
                draw()
                picture.fig.savefig(path, format=fmt)

            time_row("%s/%s-%s" % (c.name, fmt, name), export)
    plt.close(plain.fig)
    plt.close(barred.fig)


if __name__ == "__main__":
    main()
