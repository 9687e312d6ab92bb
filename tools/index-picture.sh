#!/usr/bin/env bash
# Renders the picture of the help page and the README: the sheet index of the example
# section R-Test-1:200 as DXF, drawn by ezdxf's drawing add-on (a CAD viewer's view, with
# matplotlib), into docs/index-dxf.png. Usage: tools/index-picture.sh PATH-TO-MORVELIN
set -euo pipefail
prog=$(realpath "$1")
top=$(cd "$(dirname "$0")/.." && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# A copy without a definition file beside it takes the example definitions.
cp "$prog" "$dir/morvelin"
"$dir/morvelin" index --format dxf --section "R-Test-1:200" --at 2008-03-14T09:05:07 --stdout \
  >"$dir/index.dxf" 2>/dev/null
/usr/bin/python3 - "$dir/index.dxf" "$top/docs/index-dxf.png" <<'PY'
import logging
import sys

import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
import ezdxf
from ezdxf.addons.drawing import Frontend, RenderContext
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend

logging.disable(logging.WARNING)  # the fonts of the CAD program are not here
document = ezdxf.readfile(sys.argv[1])
figure = plt.figure(figsize=(4.5, 4.8))
axes = figure.add_axes([0, 0, 1, 1])
context = RenderContext(document)
Frontend(context, MatplotlibBackend(axes)).draw_layout(document.modelspace(), finalize=True)
figure.savefig(sys.argv[2], dpi=100)
PY
echo "docs/index-dxf.png written"
