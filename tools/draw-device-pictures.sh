#!/usr/bin/env bash
# Draws the pictures of the device status panels into Resources/miroskin/Devices
# (ImageMagick 6). Every picture is 332 x 92 with a transparent ground so that
# the panel's labels can lie on top of each other. The PNGs are committed; run
# this again only to change them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/Resources/miroskin/Devices"
mkdir -p "$out"
font=DejaVu-Sans-Bold
# convert with the output last, without time stamps, so that a new run changes
# nothing; 8 bits per sample and no gamma chunks, which a reader would apply to
# every pixel.
picture() {
  local name=$1; shift
  convert -size 332x92 xc:none "$@" -strip -depth 8 -define png:exclude-chunks=date,time,gAMA,cHRM "$out/$name-332x92.png"
}

# Panel ground.
picture Device-Status-Disp -fill '#f6f6f6' -stroke '#c8c8c8' -strokewidth 1 -draw 'roundrectangle 0,0 331,91 8,8'

# Instruments, on the left of the panel.
picture DSD-Vexa -fill '#5b6670' -stroke '#2f363c' -strokewidth 2 -draw 'roundrectangle 10,14 58,78 10,10' \
  -fill '#1e2327' -draw 'circle 34,62 34,70' -font "$font" -pointsize 12 -fill white -stroke none -annotate +24+38 Vx
picture DSD-Vexa2 -fill '#2f5f8a' -stroke '#1b3a55' -strokewidth 2 -draw 'roundrectangle 10,14 58,78 10,10' \
  -fill '#0f2233' -draw 'circle 34,62 34,70' -font "$font" -pointsize 12 -fill white -stroke none -annotate +20+38 Vx2
picture DSD-Lumo3 -fill '#3a3a3a' -stroke '#161616' -strokewidth 2 -draw 'circle 34,46 34,16' \
  -fill '#8fb8de' -draw 'circle 34,46 34,34' -font "$font" -pointsize 11 -fill white -stroke none -annotate +26+30 L3
picture DSD-Gantrel -fill '#9aa3ab' -stroke '#4b5259' -strokewidth 2 -draw 'rectangle 6,50 64,80' \
  -fill '#5b6670' -draw 'rectangle 6,30 64,38' -draw 'rectangle 28,30 40,58' -font "$font" -pointsize 8 -fill '#333333' -stroke none -annotate +8+77 Gantrel
picture DSD-Ostrel -fill '#d9dde1' -stroke '#4b5259' -strokewidth 2 -draw 'roundrectangle 8,26 60,72 6,6' \
  -fill '#222222' -draw 'rectangle 14,44 54,48'
picture DSD-OstrelXL -fill '#d9dde1' -stroke '#4b5259' -strokewidth 2 -draw 'roundrectangle 2,22 66,76 6,6' \
  -fill '#222222' -draw 'rectangle 8,44 60,48' -font "$font" -pointsize 10 -fill '#333333' -stroke none -annotate +24+70 XL
picture DSD-nodevice -fill none -stroke '#a0a0a0' -strokewidth 2 -draw 'stroke-dasharray 5 4 roundrectangle 10,14 58,78 10,10' \
  -font "$font" -pointsize 26 -fill '#a0a0a0' -stroke none -annotate +25+56 '?'

# Calibration state, on the instrument's lower right corner.
picture DSD-CALstate-true -fill '#2e9e3e' -stroke white -strokewidth 2 -draw 'circle 56,72 56,62' \
  -fill none -stroke white -strokewidth 3 -draw 'polyline 51,72 55,76 62,67'
picture DSD-CALstate-false -fill '#e08a00' -stroke white -strokewidth 2 -draw 'circle 56,72 56,62' \
  -stroke none -fill white -draw 'rectangle 55,66 57,73' -draw 'rectangle 55,76 57,78'

# Scan modes, below the message line.
picture DSD-Vexa-Scan -fill '#4a4a4a' -stroke none -draw 'rectangle 74,76 96,78' -draw 'polygon 96,72 102,77 96,82'
picture DSD-Single-Scan -fill '#4a4a4a' -stroke none -draw 'rectangle 74,76 96,78' -draw 'polygon 96,72 102,77 96,82' \
  -draw 'rectangle 74,72 76,82'
picture DSD-Dual-Scan -fill '#4a4a4a' -stroke none -draw 'rectangle 74,73 96,75' -draw 'polygon 96,70 101,74 96,78' \
  -draw 'rectangle 78,80 100,82' -draw 'polygon 78,77 73,81 78,85'
picture DSD-Vexa-Spot -fill none -stroke '#4a4a4a' -strokewidth 2 -draw 'circle 86,77 86,70' -fill '#4a4a4a' -draw 'circle 86,77 86,74'
picture DSD-Screen -fill none -stroke '#4a4a4a' -strokewidth 2 -draw 'rectangle 75,69 97,83' -draw 'line 86,83 86,87' -draw 'line 80,87 92,87'
picture DSD-Mode-Ambient -fill '#f2b705' -stroke none -draw 'circle 86,77 86,72' -stroke '#f2b705' -strokewidth 2 \
  -draw 'line 86,67 86,69' -draw 'line 86,85 86,87' -draw 'line 76,77 78,77' -draw 'line 94,77 96,77'

# Measurement conditions, beside the scan mode.
condition() {
  local name=$1 text=$2 colour=$3
  picture "$name" -fill "$colour" -stroke none -draw 'roundrectangle 108,70 166,85 4,4' -font "$font" -pointsize 9 -fill white -stroke none -annotate +113+82 "$text"
}
condition DSD-Mode-UVcut 'UV cut' '#6a4c93'
condition DSD-Mode-UVincluded 'UV incl' '#1982c4'
condition DSD-Mode-M0M2 'M0 M2' '#1982c4'
condition DSD-Mode-M012 'M0 M1 M2' '#1982c4'
condition DSD-Mode-OBC 'OBC' '#8ac926'

# Barcode reading, calibration-standard badge, page counter icon.
picture DSD-Ostrel-Barcode -fill '#222222' -stroke none \
  -draw 'rectangle 170,70 171,85' -draw 'rectangle 173,70 175,85' -draw 'rectangle 177,70 177,85' \
  -draw 'rectangle 179,70 182,85' -draw 'rectangle 184,70 185,85' -draw 'rectangle 187,70 189,85'
picture DSD-KOVA -fill none -stroke '#707070' -strokewidth 1 -draw 'roundrectangle 200,70 240,85 3,3' -font "$font" -pointsize 9 -fill '#707070' -stroke none -annotate +205+81 KOVA
picture DSD-Page -fill white -stroke '#707070' -strokewidth 1 -draw 'polygon 280,70 288,70 292,74 292,86 280,86'

# Error: a warning triangle over the instrument's upper left corner.
picture DSD-Error -fill '#c0161b' -stroke white -strokewidth 1 -draw 'polygon 14,2 26,24 2,24' \
  -stroke none -fill white -draw 'rectangle 13,9 15,17' -draw 'rectangle 13,19 15,21'
