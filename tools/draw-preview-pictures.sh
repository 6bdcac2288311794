#!/usr/bin/env bash
# Draws the sample pictures of the profile pages' before/after view into
# Resources/preview-images/ (tools/draw-preview-pictures.cpp). The TIFFs are
# committed; run this again only to change them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
g++ -std=c++17 -O1 -fPIC "$root/tools/draw-preview-pictures.cpp" -o "$work/draw" \
  $(pkg-config --cflags --libs Qt5Gui lcms2 libtiff-4)
QT_QPA_PLATFORM=offscreen "$work/draw" "$root"
