#!/usr/bin/env bash
# Draws the workflow bar's, the profile page's, the edition's and the colorimeter
# instruction pictures and the calibration editor's test picture into Resources/ with QPainter (tools/draw-workflow-pictures.cpp).
# The PNGs are committed; run this again only to change them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++17 -O1 -fPIC "$root/tools/draw-workflow-pictures.cpp" -o "$work/draw" $(pkg-config --cflags --libs Qt5Gui)
QT_QPA_PLATFORM=offscreen "$work/draw" "$root" "$@"
