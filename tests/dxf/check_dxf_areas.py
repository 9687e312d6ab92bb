"""Makes DXF areas with real writers (ezdxf in R2000 and R12, GDAL's ogr2ogr -f DXF from
GeoJSON), reads each with the program's DXF reader (the printer, argument 1) and compares
what it reads with the same geometry built by shapely: the area, the part of either that
the other misses, the count of polygons and holes, and points that must lie inside or
outside. check_dxf_areas.py PRINTER DIR; exits 1 on any failure."""
import json
import math
import subprocess
import sys

import ezdxf
from ezdxf.math import bulge_to_arc
from shapely.geometry import Point, Polygon, box, shape
from shapely.ops import unary_union

printer, folder = sys.argv[1], sys.argv[2]
failures = []
# The reader strays from an arc by at most a millionth of the boundary's extent; shapely's
# circles below by less. The misses of either stay far below this share of the area.
TOLERANCE = 1e-5


def disk(centre, radius):
    return Point(centre).buffer(radius, resolution=2048)


def bulge_disk(start, end, bulge):
    """The disk whose circle carries the arc of `bulge` from start to end, by ezdxf."""
    centre, _, _, radius = bulge_to_arc(start, end, bulge)
    return disk((centre.x, centre.y), radius)


def read(name):
    run = subprocess.run([printer, f"{folder}/{name}"], capture_output=True, text=True)
    if run.returncode != 0:
        failures.append(f"{name}: not read: {run.stderr.strip()}")
        return None
    return json.loads(run.stdout)


def check(name, expected, holes, inside=(), outside=(), notes=()):
    got = read(name)
    if got is None:
        return
    polygons = [Polygon(rings[0], rings[1:]) for rings in got["polygons"]]
    if not all(polygon.is_valid for polygon in polygons):
        failures.append(f"{name}: a polygon shapely finds invalid (crossing rings)")
        return
    if sorted(len(rings) - 1 for rings in got["polygons"]) != sorted(holes):
        failures.append(f"{name}: holes per polygon {[len(r) - 1 for r in got['polygons']]}, "
                        f"expected {holes}")
    area = unary_union(polygons)
    if abs(area.area - expected.area) > TOLERANCE * expected.area:
        failures.append(f"{name}: area {area.area}, shapely's {expected.area}")
    missed = area.symmetric_difference(expected).area
    if missed > TOLERANCE * expected.area:
        failures.append(f"{name}: {missed} of the area differs from shapely's")
    for point in inside:
        if not area.contains(Point(point)):
            failures.append(f"{name}: {point} should be inside")
    for point in outside:
        if area.intersects(Point(point)):
            failures.append(f"{name}: {point} should be outside")
    if list(got["notes"]) != list(notes):
        failures.append(f"{name}: notes {got['notes']}, expected {list(notes)}")


def save(doc, name):
    doc.saveas(f"{folder}/{name}")


# LWPOLYLINE (R2000): a square with a half circle out on its right side; an island, a
# circle drawn as two half circles; an island in the island; beside it a square with an
# arc cut into its bottom (a negative bulge); and a triangle hatched by its own boundary.
doc = ezdxf.new("R2000")
msp = doc.modelspace()
msp.add_lwpolyline([(0, 0, 0), (100, 0, 1), (100, 100, 0), (0, 100, 0)], format="xyb",
                   close=True)
msp.add_lwpolyline([(20, 50, 1), (60, 50, 1)], format="xyb", close=True)
msp.add_lwpolyline([(35, 45), (45, 45), (45, 55), (35, 55), (35, 45)], format="xy")
msp.add_lwpolyline([(200, 0, -0.5), (300, 0, 0), (300, 100, 0), (200, 100, 0)], format="xyb",
                   close=True)
triangle = msp.add_lwpolyline([(400, 0, 0.25), (500, 0, 0), (450, 80, 0)], format="xyb",
                              close=True)
hatch = msp.add_hatch()
hatch.paths.add_polyline_path(triangle.get_points("xyb"), is_closed=True)
msp.add_line((0, 0), (500, 500))
save(doc, "lwpolyline.dxf")
check("lwpolyline.dxf",
      unary_union([box(0, 0, 100, 100), disk((100, 50), 50)])
      .difference(disk((40, 50), 20))
      .union(box(35, 45, 45, 55))
      .union(box(200, 0, 300, 100).difference(bulge_disk((200, 0), (300, 0), -0.5)))
      .union(unary_union([Polygon([(400, 0), (500, 0), (450, 80)]),
                          bulge_disk((400, 0), (500, 0), 0.25)])
             .intersection(box(300, -100, 600, 0)).union(
                 Polygon([(400, 0), (500, 0), (450, 80)]))),
      holes=[1, 0, 0, 0],
      inside=[(149, 50), (5, 5), (40, 50), (250, 95), (450, -10)],
      outside=[(149, 90), (25, 50), (250, 5), (450, -20)],
      notes=["1 LINE entity skipped", "1 boundary drawn twice (the same points) read once"])

# R12 POLYLINE: a closed 2D polyline with a bulge, and a 3D polyline beside it.
doc = ezdxf.new("R12")
msp = doc.modelspace()
msp.add_polyline2d([(0, 0), (60, 0), (60, 40), (0, 40)], close=True)
msp.add_polyline2d([(100, 0), (160, 0), (160, 40), (100, 40)], close=True)
polyline = msp.query("POLYLINE")[1]
polyline.vertices[1].dxf.bulge = -0.3
msp.add_polyline3d([(0, 0, 0), (1, 0, 1), (1, 1, 2)], close=True)
save(doc, "polyline-r12.dxf")
check("polyline-r12.dxf",
      box(0, 0, 60, 40).union(
          box(100, 0, 160, 40).difference(bulge_disk((160, 0), (160, 40), -0.3))),
      holes=[0, 0],
      inside=[(30, 20), (140, 20)],
      outside=[(159, 20), (70, 20)],
      notes=["1 3D polyline or mesh skipped"])

# HATCH: an edge path of lines and arcs both ways round, with a polyline path for an
# island; a full circle; an elliptic arc closed by a line.
doc = ezdxf.new("R2018")
msp = doc.modelspace()
hatch = msp.add_hatch()
edges = hatch.paths.add_edge_path()
edges.add_line((0, 0), (100, 0))
edges.add_arc((100, 25), 25, 270, 90, ccw=True)  # out to x = 125
edges.add_line((100, 50), (100, 100))
edges.add_arc((50, 100), 50, 0, 180, ccw=True)  # a dome up to y = 150
edges.add_line((0, 100), (0, 80))
edges.add_arc((0, 60), 20, 270, 90, ccw=False)  # clockwise: a bite in from x = 0 to 20
edges.add_line((0, 40), (0, 0))
hatch.paths.add_polyline_path([(60, 60), (80, 60), (80, 80), (60, 80)], is_closed=True)
circle = msp.add_hatch()
circle.paths.add_edge_path().add_arc((300, 50), 30)
ellipse = msp.add_hatch()
half = ellipse.paths.add_edge_path()
half.add_ellipse((500, 0), major_axis=(40, 0), ratio=0.5, start_angle=0, end_angle=180)
half.add_line((460, 0), (540, 0))
save(doc, "hatch.dxf")
ellipse_half = Polygon([(500 + 40 * math.cos(t / 4096 * math.pi), 20 * math.sin(t / 4096 * math.pi))
                        for t in range(4097)])
check("hatch.dxf",
      unary_union([box(0, 0, 100, 100), disk((100, 25), 25), disk((50, 100), 50)])
      .difference(disk((0, 60), 20)).difference(box(60, 60, 80, 80))
      .union(disk((300, 50), 30)).union(ellipse_half),
      holes=[1, 0, 0],
      inside=[(120, 25), (50, 145), (25, 60), (5, 30), (300, 79), (500, 19)],
      outside=[(15, 60), (70, 70), (300, 81), (500, 21)])

# GDAL: a GeoJSON polygon with a hole and a multipolygon of two parts, through ogr2ogr.
features = {"type": "FeatureCollection", "features": [
    {"type": "Feature", "properties": {}, "geometry": {"type": "Polygon", "coordinates": [
        [[500000, 6400000], [500300, 6400000], [500300, 6400200], [500000, 6400200],
         [500000, 6400000]],
        [[500100, 6400050], [500150, 6400050], [500150, 6400100], [500100, 6400050]]]}},
    {"type": "Feature", "properties": {}, "geometry": {"type": "MultiPolygon", "coordinates": [
        [[[501000, 6400000], [501100, 6400000], [501050, 6400080], [501000, 6400000]]],
        [[[502000, 6400000], [502010.5, 6400000], [502010.5, 6400010.25],
          [502000, 6400000]]]]}}]}
with open(f"{folder}/area.geojson", "w") as out:
    json.dump(features, out)
subprocess.run(["ogr2ogr", "-f", "DXF", f"{folder}/gdal.dxf", f"{folder}/area.geojson"],
               check=True, capture_output=True)
check("gdal.dxf",
      unary_union([shape(feature["geometry"]) for feature in features["features"]]),
      holes=[1, 0, 0],
      inside=[(500010, 6400010), (500120, 6400090), (501050, 6400070)],
      outside=[(500140, 6400060), (502001, 6400009)])

for failure in failures:
    print("FAIL:", failure)
if not failures:
    print("DXF areas of real writers: all checks passed")
sys.exit(1 if failures else 0)
