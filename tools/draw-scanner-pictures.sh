#!/usr/bin/env bash
# Draws the scanner pages' pictures (tool buttons, target kinds, scroll bars)
# into Resources/ and the scanner scene's cursors into Resources/Images/ with
# QPainter (tools/draw-scanner-pictures.cpp). The PNGs are committed; run this
# again only to change them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++17 -O1 -fPIC "$root/tools/draw-scanner-pictures.cpp" -o "$work/draw" $(pkg-config --cflags --libs Qt5Gui)
QT_QPA_PLATFORM=offscreen "$work/draw" "$root"
