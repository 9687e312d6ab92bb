"""Reads one section's sheet index in its three formats with real readers and compares
it with the section's save script and cell list: check_index.py SECTION DIR, where DIR
holds save, nrurval, index.geojson, index.dxf and index.csv. Exits 1 on any failure."""
import csv
import io
import json
import re
import subprocess
import sys

import ezdxf

section, folder = sys.argv[1], sys.argv[2]
FIELDS = ["column", "row", "label", "drawing", "selected", "xmin", "ymin", "xmax", "ymax"]
failures = []


def fail(text):
    failures.append(f"{section}: {text}")


def read_dxf_text(value):
    """A TEXT value as a CAD program shows it, by the codes DXF and CAD programs document: a
    caret and the character 64 above a control character ("^J" a line break, "^ " a caret);
    "%%" and a letter or up to three digits ("%%d" a degree sign, "%%nnn" character nnn,
    "%%%" a percent sign; "%%u", "%%o", "%%k" switch underline, overline, strike-through and
    show nothing). ezdxf's plain_text() reads carets otherwise, so the test has its own."""
    text = ""
    at = 0
    while at < len(value):
        if value[at] != "^":
            text += value[at]
        elif at + 1 == len(value):
            text += "<a caret ends the text>"
        else:
            at += 1
            text += "^" if value[at] == " " else chr((ord(value[at]) - 64) % 256)
        at += 1
    shown = ""
    at = 0
    while at < len(text):
        if not text.startswith("%%", at) or at + 2 == len(text):
            shown += text[at]
            at += 1
            continue
        code = text[at + 2].lower()
        at += 3
        if code.isdigit():
            digits = re.match(r"\d{1,3}", text[at - 1:]).group(0)
            shown += chr(int(digits))
            at += len(digits) - 1
        elif code in "dpc%":
            shown += {"d": "\u00b0", "p": "\u00b1", "c": "\u00d8", "%": "%"}[code]
        elif code not in "uok":
            shown += "%%" + text[at - 1]
    return shown


def lines_of(name):
    data = open(f"{folder}/{name}", "rb").read()
    if not data.endswith(b"\r\n") or data.count(b"\n") != data.count(b"\r\n"):
        fail(f"{name}: not every line ends in CR LF")
    return data


# What the scripts say: every label in order (the cell list), and the chosen cells with
# their drawing names (the save script).
cell_list = lines_of("nrurval").decode("cp1252").split("\r\n")[4].split(",")[:-1]
save = lines_of("save").decode("cp1252").split("\r\n")
chosen = [line[len("; RUTA: "):] for line in save if line.startswith("; RUTA: ")]
saved_as = [line[len("SAVEAS  "):] for line in save if line.startswith("SAVEAS  ")]

# CSV, as a spreadsheet or a script would take it. Python's reader forgives a quote or
# blanks in a bare field; RFC 4180 does not, and a spreadsheet drops the blanks.
lines_of("index.csv")
with open(f"{folder}/index.csv", newline="", encoding="utf-8") as file:
    data = file.read()
FIELD = re.compile(r'"(?:[^"]|"")*"|([^",\r\n]*)')
at = 0
while at < len(data):
    found = FIELD.match(data, at)
    bare = found.group(1)
    if bare is not None and bare != bare.strip(" "):
        fail(f"CSV: the field {bare!r} has blanks at its ends but no quotes")
    at = found.end()
    if data.startswith(",", at):
        at += 1
    elif data.startswith("\r\n", at):
        at += 2
    else:
        fail(f"CSV: not RFC 4180 at character {at}: {data[at:at + 20]!r}")
        break
rows = list(csv.reader(io.StringIO(data, newline="")))
if rows[0] != FIELDS:
    fail(f"CSV header {rows[0]}")
cells = [dict(zip(FIELDS, row)) for row in rows[1:]]
for cell in cells:
    for key in ("column", "row"):
        cell[key] = int(cell[key])
    for key in ("xmin", "ymin", "xmax", "ymax"):
        cell[key] = float(cell[key])
if [c["label"] for c in cells] != cell_list:
    fail("CSV labels differ from the cell list")
picked = [c for c in cells if c["selected"] == "true"]
if [c["label"] for c in picked] != chosen:
    fail("CSV's selected cells differ from the save script's")
if [c["drawing"] for c in picked] != saved_as:
    fail("CSV drawing names differ from the save script's")
if any(c["selected"] not in ("true", "false") for c in cells):
    fail("CSV selected is neither true nor false")

# The polygons tile the grid: the columns' spans follow each other edge to edge, as do
# the rows', and every (column, row) pair is one cell, once.
def spans(axis, low, high):
    found = {}
    for c in cells:
        span = (c[low], c[high])
        if found.setdefault(c[axis], span) != span:
            fail(f"{axis} {c[axis]} has cells of different {low}/{high}")
    ordered = sorted(found.values())
    for (a_low, a_high), (b_low, b_high) in zip(ordered, ordered[1:]):
        if a_high != b_low:
            fail(f"{axis}s {a_low}..{a_high} and {b_low}..{b_high} do not share an edge")
    if any(l >= h for l, h in ordered):
        fail(f"a {axis} has no width")
    return found


columns = spans("column", "xmin", "xmax")
grid_rows = spans("row", "ymin", "ymax")
if len({(c["column"], c["row"]) for c in cells}) != len(cells) or len(cells) != len(columns) * len(grid_rows):
    fail("cells repeat or are missing")
extent = (min(c["xmin"] for c in cells), min(c["ymin"] for c in cells),
          max(c["xmax"] for c in cells), max(c["ymax"] for c in cells))


def ogrinfo(name):
    result = subprocess.run(["ogrinfo", "-ro", "-so", "-al", f"{folder}/{name}"],
                            capture_output=True, text=True)
    if result.returncode != 0:
        fail(f"ogrinfo {name}: {result.stderr.strip()}")
    return result.stdout


def check_summary(name, summary, count):
    found = re.search(r"Feature Count: (\d+)", summary)
    if not found or int(found.group(1)) != count:
        fail(f"ogrinfo {name}: feature count {found and found.group(1)}, expected {count}")
    found = re.search(r"Extent: \(([-\d.]+), ([-\d.]+)\) - \(([-\d.]+), ([-\d.]+)\)", summary)
    if not found or any(abs(float(v) - e) > 1e-5 for v, e in zip(found.groups(), extent)):
        fail(f"ogrinfo {name}: extent {found and found.groups()}, expected {extent}")


# GeoJSON, through GDAL and as JSON.
summary = ogrinfo("index.geojson")
check_summary("GeoJSON", summary, len(cells))
fields = re.findall(r"^(\w+): \w", summary, re.MULTILINE)
if [f for f in fields if f in FIELDS] != FIELDS:
    fail(f"ogrinfo GeoJSON fields {fields}")
collection = json.load(open(f"{folder}/index.geojson", encoding="utf-8"))
name = collection.get("crs", {}).get("properties", {}).get("name")
if name:
    code = name.rsplit(":", 1)[1]
    if f'ID["EPSG",{code}]' not in summary:
        fail(f"ogrinfo did not take the CRS {name}")
for cell, feature in zip(cells, collection["features"]):
    properties = feature["properties"]
    expected = dict(cell, selected=cell["selected"] == "true")
    if properties != expected:
        fail(f"GeoJSON properties {properties} differ from the CSV's {expected}")
        break
    ring = feature["geometry"]["coordinates"][0]
    area = sum(x0 * y1 - x1 * y0 for (x0, y0), (x1, y1) in zip(ring, ring[1:]))
    if ring[0] != ring[-1] or len(ring) != 5 or area <= 0:
        fail(f"GeoJSON ring of {cell['label']} is not a closed counter-clockwise square")
        break
    if sorted({x for x, _ in ring}) != [cell["xmin"], cell["xmax"]] or \
            sorted({y for _, y in ring}) != [cell["ymin"], cell["ymax"]]:
        fail(f"GeoJSON ring of {cell['label']} is not its corners")
        break

# DXF, through GDAL and ezdxf.
check_summary("DXF", ogrinfo("index.dxf"), 3 * len(cells))
document = ezdxf.readfile(f"{folder}/index.dxf")
auditor = document.audit()
if auditor.has_errors:
    fail(f"ezdxf audit: {[str(e) for e in auditor.errors][:5]}")
if document.dxfversion != "AC1009":
    fail(f"DXF version {document.dxfversion}")
header = document.header
if tuple(header["$EXTMIN"])[:2] != extent[:2] or tuple(header["$EXTMAX"])[:2] != extent[2:]:
    fail(f"$EXTMIN/$EXTMAX {header['$EXTMIN']} {header['$EXTMAX']}, expected {extent}")
space = document.modelspace()
outlines = list(space.query("POLYLINE"))
# The texts as a CAD program shows them: the CSV's labels and drawing names.
texts = [read_dxf_text(t.dxf.text) for t in space.query("TEXT")]
found = list(zip(texts[0::2], texts[1::2]))
expected = [(c["label"], c["drawing"]) for c in cells]
if len(outlines) != len(cells) or found != expected:
    wrong = next(((f, e) for f, e in zip(found, expected) if f != e), None)
    fail(f"DXF outlines or texts differ from the CSV's labels and drawing names: {wrong}")
for cell, outline in zip(cells, outlines):
    points = [tuple(p)[:2] for p in outline.points()]
    if not outline.is_closed or sorted(points) != sorted(
            [(cell["xmin"], cell["ymin"]), (cell["xmax"], cell["ymin"]),
             (cell["xmax"], cell["ymax"]), (cell["xmin"], cell["ymax"])]):
        fail(f"DXF outline of {cell['label']} is not its closed corners")
        break
layers = {o.dxf.layer for o in outlines}, {t.dxf.layer for t in space.query("TEXT")}
if len(layers[0]) != 1 or len(layers[1]) != 1 or layers[0] == layers[1]:
    fail(f"DXF layers {layers}")

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
