#!/usr/bin/python3
"""How much a chart looks like its picture, computed apart from the program.

usage: chart_fidelity.py PICTURE.ppm SOURCE.ppm ACROSS DOWN K SCHEME.xml

The picture is averaged over each stitch's equal share of it (pixels cut by
a stitch's edge count by the part inside), and every stitch's colour in the
gridded source is compared with that average by CIEDE2000 (scikit-image).
The same is done for a reference: k-means in CIELAB over the stitch averages
(k-means++ seeding, k = K), each centre snapped to its nearest thread of the
scheme. Prints one line:
  ours MEAN P95 DISTINCT reference MEAN P95 DISTINCT uncovered N isolated M
where M counts the chart's stitches whose colour none of their four
neighbours has.
"""
import sys
import xml.etree.ElementTree as ElementTree

import numpy as np
from skimage.color import deltaE_ciede2000, rgb2lab


def read_ppm(path):
    data = open(path, "rb").read()
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    assert fields[0] == b"P6" and fields[3] == b"255", path
    width, height = int(fields[1]), int(fields[2])
    pixels = np.frombuffer(data[at + 1:at + 1 + width * height * 3], dtype=np.uint8)
    return pixels.reshape(height, width, 3).astype(np.float64)


def overlap_weights(size, n):
    """weights[i, x]: how much of pixel x lies in stitch i of n equal ones."""
    edges = np.arange(n + 1) * (size / n)
    left, right = np.arange(size), np.arange(size) + 1.0
    start = np.maximum(edges[:-1, None], left[None, :])
    end = np.minimum(edges[1:, None], right[None, :])
    return np.clip(end - start, 0, None)


def stitch_averages(picture, across, down):
    height, width, _ = picture.shape
    wx, wy = overlap_weights(width, across), overlap_weights(height, down)
    sums = np.einsum("ix,jxc->jic", wx, np.einsum("jy,yxc->jxc", wy, picture))
    area = np.outer(wy.sum(axis=1), wx.sum(axis=1))[:, :, None]
    return sums / area, (wx.sum(axis=0) > 0).all() and (wy.sum(axis=0) > 0).all()


def lab(rgb):
    return rgb2lab(np.asarray(rgb, dtype=np.float64).reshape(-1, 1, 3) / 255.0).reshape(-1, 3)


def kmeans_lab(points, k, seed=1, rounds=100):
    rng = np.random.default_rng(seed)
    centres = [points[rng.integers(len(points))]]
    for _ in range(1, k):
        d = np.min([((points - c) ** 2).sum(axis=1) for c in centres], axis=0)
        if d.sum() == 0:
            break
        centres.append(points[rng.choice(len(points), p=d / d.sum())])
    centres = np.array(centres)
    for _ in range(rounds):
        owner = np.argmin(((points[:, None, :] - centres[None, :, :]) ** 2).sum(axis=2), axis=1)
        moved = np.array([points[owner == c].mean(axis=0) if (owner == c).any() else centres[c]
                          for c in range(len(centres))])
        if np.allclose(moved, centres):
            break
        centres = moved
    return centres


def thread_colours(scheme):
    colours = []
    for floss in ElementTree.parse(scheme).getroot().iter("floss"):
        colour = floss.find("color")
        colours.append([int(colour.find(c).text) for c in ("red", "green", "blue")])
    return np.array(colours, dtype=np.float64)


def snapped(centres, thread_labs):
    d = deltaE_ciede2000(centres[:, None, :], thread_labs[None, :, :])
    return thread_labs[np.argmin(d, axis=1)]


def nearest_of(stitch_labs, colours):
    d = deltaE_ciede2000(stitch_labs[:, None, :], colours[None, :, :])
    return d.min(axis=1)


def isolated(chart, across, down):
    grid = chart.reshape(down, across, 3)
    alone = np.ones((down, across), dtype=bool)
    for dy, dx in ((0, 1), (0, -1), (1, 0), (-1, 0)):
        shifted = np.full_like(grid, -1)
        ys, yd = (slice(dy, None), slice(0, down - dy)) if dy >= 0 else (slice(0, dy), slice(-dy, None))
        xs, xd = (slice(dx, None), slice(0, across - dx)) if dx >= 0 else (slice(0, dx), slice(-dx, None))
        shifted[yd, xd] = grid[ys, xs]
        alone &= ~(shifted == grid).all(axis=2)
    return int(alone.sum())


def figures(errors):
    return np.mean(errors), np.percentile(errors, 95)


def main():
    picture_path, source_path, across, down, k, scheme = sys.argv[1:7]
    across, down, k = int(across), int(down), int(k)
    averages, covered = stitch_averages(read_ppm(picture_path), across, down)
    stitch_labs = lab(averages.reshape(-1, 3))

    source = read_ppm(source_path)
    size_x, size_y = source.shape[1] // across, source.shape[0] // down
    chart = source[size_y // 2::size_y, size_x // 2::size_x][:down, :across].reshape(-1, 3)
    ours = deltaE_ciede2000(stitch_labs, lab(chart))
    distinct_ours = len({tuple(c) for c in chart})

    reference = np.unique(snapped(kmeans_lab(stitch_labs, k), lab(thread_colours(scheme))), axis=0)
    theirs = nearest_of(stitch_labs, reference)
    print("ours %.3f %.3f %d reference %.3f %.3f %d uncovered %d isolated %d"
          % (*figures(ours), distinct_ours, *figures(theirs), len(reference), 0 if covered else 1,
             isolated(chart, across, down)))


main()
