"""The cells an area covers, computed with shapely, not with the program's geometry.

  area_cells.py select AREA XO YO XD YD XN YN LABELS   the labels, each with a comma, of the
                                                       cells whose inside overlaps the area
                                                       (LABELS: the cell list, save order)
  area_cells.py fit AREA XD YD SNAP                    the Xo=, Yo=, Xn=, Yn= lines
  area_cells.py index AREA XO YO XD YD XN YN FILE      compares a sheet index's "area" field
                                                       (GeoJSON through GDAL, CSV) with it
AREA is a GeoJSON file; the polygons of all its features make the area.
"""
import csv
import json
import math
import subprocess
import sys

from shapely.geometry import box, shape
from shapely.ops import unary_union


def read_area(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    features = data["features"] if data.get("type") == "FeatureCollection" else [data]
    shapes = [shape(f["geometry"] if f.get("type") == "Feature" else f) for f in features]
    return unary_union([s for s in shapes if s.geom_type in ("Polygon", "MultiPolygon")])


def cells(xo, yo, xd, yd, xn, yn):
    """Every cell in the save script's order: column by column, each from row 0 up."""
    for c in range(xn):
        for r in range(yn):
            x0, x1 = sorted((xo + c * xd, xo + (c + 1) * xd))
            y0, y1 = sorted((yo + r * yd, yo + (r + 1) * yd))
            yield c, r, box(x0, y0, x1, y1)


def overlapping(area, grid):
    return {(c, r) for c, r, cell in cells(*grid) if cell.intersection(area).area > 0}


def select(argv):
    area = read_area(argv[0])
    grid = [float(v) for v in argv[1:5]] + [int(v) for v in argv[5:7]]
    # The cell list's last line: every label followed by a comma.
    lines = open(argv[7], encoding="cp1252", newline="").read().split("\r\n")
    labels = [line for line in lines if line][-1].split(",")
    chosen = overlapping(area, grid)
    yn = grid[5]
    out = "".join(labels[c * yn + r] + "," for c, r, _ in cells(*grid) if (c, r) in chosen)
    sys.stdout.write(out)


def fit(argv):
    xmin, ymin, xmax, ymax = read_area(argv[0]).bounds
    xd, yd, snap = float(argv[1]), float(argv[2]), float(argv[3])
    xo, yo = math.floor(xmin / snap) * snap, math.floor(ymin / snap) * snap
    xn, yn = max(1, math.ceil((xmax - xo) / xd)), max(1, math.ceil((ymax - yo) / yd))
    sys.stdout.write("Xo=%d\r\nYo=%d\r\nXn=%d\r\nYn=%d\r\n" % (xo, yo, xn, yn))


def index(argv):
    area = read_area(argv[0])
    grid = [float(v) for v in argv[1:5]] + [int(v) for v in argv[5:7]]
    path = argv[7]
    chosen = overlapping(area, grid)
    if path.endswith(".csv"):
        with open(path, encoding="utf-8", newline="") as f:
            rows = [(int(r["column"]), int(r["row"]), r["area"]) for r in csv.DictReader(f)]
    else:
        # GDAL's own reader, as a GIS would read the layer.
        dump = subprocess.run(["ogrinfo", "-ro", "-al", "-q", path], check=True,
                              capture_output=True, text=True).stdout
        rows, current = [], {}
        for line in dump.splitlines():
            line = line.strip()
            for field in ("column", "row", "area"):
                if line.startswith(field + " ("):
                    current[field] = line.split("= ", 1)[1]
            if line.startswith("POLYGON"):
                rows.append((int(current["column"]), int(current["row"]),
                             {"1": "true", "0": "false"}.get(current["area"], current["area"])))
    got = {(c, r) for c, r, v in rows if v == "true"}
    if len(rows) != grid[4] * grid[5] or got != chosen:
        print("FAIL: %s: area field of %d rows: %s, shapely: %s"
              % (path, len(rows), sorted(got), sorted(chosen)))
        sys.exit(1)


{"select": select, "fit": fit, "index": index}[sys.argv[1]](sys.argv[2:])
