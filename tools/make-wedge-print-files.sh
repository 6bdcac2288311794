#!/usr/bin/env bash
# Writes the control-wedge print files (TIFF, PDF, EPS) and wedge pictures into
# Resources/printerqa from the program's own wedge tables
# (tools/make-wedge-print-files.cpp). The files are committed; run this again
# only when a wedge table or the layout changes. Needs a configured build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
nice cmake --build "$build" --target make-wedge-print-files -- -j"${PALIMOR_JOBS:-3}"
tool=$(find "$build" -name make-wedge-print-files -type f -perm -u+x | head -n 1)
"$tool" "$root/Resources/printerqa"
