#!/usr/bin/env bash
# Draws the pictures of the printer chart pages (colour-space badges, page
# orientation and margin sketches, page arrows, the proof card) into
# Resources/ with QPainter (tools/draw-chart-pictures.cpp). The PNGs are
# committed; run this again only to change them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++17 -O1 -fPIC "$root/tools/draw-chart-pictures.cpp" -o "$work/draw" $(pkg-config --cflags --libs Qt5Gui)
QT_QPA_PLATFORM=offscreen "$work/draw" "$root"
