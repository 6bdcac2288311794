#!/usr/bin/env bash
# Draws the pictures of the shared widgets into Resources/ (ImageMagick 6).
# The PNGs are committed; run this again only to change them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/Resources"
mkdir -p "$out/Marendo/Style" "$out/miroskin/LandingPage"
# convert with the output last, without time stamps, so that a new run changes
# nothing; 8 bits per sample and no gamma chunks, which a reader would apply to
# every pixel.
png() { convert "${@:1:$#-1}" -strip -depth 8 -define png:exclude-chunks=date,time,gAMA,cHRM "${@: -1}"; }

# Red "still to do" mark of the glossy buttons.
png -size 56x56 xc:none -fill '#c0161b' -stroke '#7a0a0d' -strokewidth 2 -draw 'circle 28,28 28,3' \
    -fill '#ffffff60' -stroke none -draw 'ellipse 28,18 16,9 0,360' \
    -fill white -draw 'roundrectangle 24,12 32,36 3,3' -draw 'circle 28,44 28,40' \
    -resize 28x28 "$out/glossycheckred.png"

# White padlock laid over locked ink labels.
png -size 90x90 xc:none -fill none -stroke white -strokewidth 9 -draw 'arc 24,8 66,52 180,360' \
    -draw 'line 24,30 24,42' -draw 'line 66,30 66,42' \
    -stroke none -fill white -draw 'roundrectangle 14,40 76,84 8,8' \
    -resize 45x45 "$out/Lock_White_45x45.png"

# Backgrounds of the extra-ink editor, one per selected ink.
for k in 1 2 3 4; do
  args=()
  for slot in 1 2 3 4; do
    x=$(( 20 + (slot - 1) * 85 ))
    if [ "$slot" -eq "$k" ]; then fill='#5a5a5a'; stroke='#e6e6e6'; else fill='#3a3a3a'; stroke='#6e6e6e'; fi
    args+=(-fill "$fill" -stroke "$stroke" -draw "roundrectangle $x,12 $(( x + 65 )),183 8,8")
  done
  png -size 360x195 xc:'#2b2b2b' -strokewidth 2 "${args[@]}" "$out/$k.png"
done

# Section buttons: open (pointing down) and closed (pointing right).
png -size 16x16 xc:none -fill white -draw 'polygon 3,5 13,5 8,11' "$out/Expert open.png"
png -size 16x16 xc:none -fill white -draw 'polygon 5,3 11,8 5,13' "$out/Expert close.png"

# Warning pictures: the small one of the forms and the edition's message box picture.
warning() {
  local w=$1 h=$2 file=$3
  png -size $(( w * 4 ))x$(( h * 4 )) xc:none -fill '#f2c12e' -stroke '#8a6a00' -strokewidth 6 \
      -draw "polygon $(( w * 2 )),6 $(( w * 4 - 6 )),$(( h * 4 - 6 )) 6,$(( h * 4 - 6 ))" \
      -fill '#222222' -stroke none \
      -draw "roundrectangle $(( w * 2 - w / 5 )),$(( h * 4 * 3 / 10 )) $(( w * 2 + w / 5 )),$(( h * 4 * 7 / 10 )) 4,4" \
      -draw "circle $(( w * 2 )),$(( h * 4 * 83 / 100 )) $(( w * 2 + w / 5 )),$(( h * 4 * 83 / 100 ))" \
      -resize ${w}x${h}! "$file"
}
warning 27 27 "$out/miroskin/LandingPage/Update-27x27 Kopie.png"
warning 60 54 "$out/Marendo/Warning-Icon-60x54.png"

# Easy-mode guide: a blue ring that stands around the current workflow step
# (a 90 pixel button); its middle stays clear so the button shows through.
png -size 416x416 xc:none -fill none -stroke '#1b5f8f' -strokewidth 26 -draw 'circle 208,208 208,12' \
    -stroke '#3fa9f5' -strokewidth 16 -draw 'circle 208,208 208,12' \
    -resize 104x104 "$out/Marendo/Style/EZ-Mode-Guide-90-104x104.png"

# Measurement result pictures: a green tick for success, a red cross for errors.
png -size 128x128 xc:none -fill '#2e9e3e' -stroke '#17602a' -strokewidth 4 -draw 'circle 64,64 64,6' \
    -fill none -stroke white -strokewidth 14 -draw 'polyline 34,66 56,88 96,42' \
    -resize 64x64 "$out/Marendo/glossycheckgreen.png"
png -size 128x128 xc:none -fill '#c0161b' -stroke '#7a0a0d' -strokewidth 4 -draw 'circle 64,64 64,6' \
    -stroke white -strokewidth 14 -draw 'line 42,42 86,86' -draw 'line 86,42 42,86' \
    -resize 64x64 "$out/Marendo/RedX.png"

# Pass and fail marks of the quality results: a green tick, a red cross.
mkdir -p "$out/printerqa"
png -size 116x116 xc:none -fill '#2e9e3e' -stroke '#17602a' -strokewidth 4 -draw 'circle 58,58 58,4' \
    -fill none -stroke white -strokewidth 12 -draw 'polyline 30,60 50,80 86,38' \
    -resize 29x29 "$out/printerqa/Passed-Icon-Large-29x29.png"
png -size 116x116 xc:none -fill '#c0161b' -stroke '#7a0a0d' -strokewidth 4 -draw 'circle 58,58 58,4' \
    -fill none -stroke white -strokewidth 12 -draw 'line 36,36 80,80' -draw 'line 80,36 36,80' \
    -resize 29x29 "$out/printerqa/Failed-Icon-Large-29x29.png"
png -size 52x52 xc:none -fill '#2e9e3e' -stroke '#17602a' -strokewidth 2 -draw 'circle 26,26 26,2' \
    -fill none -stroke white -strokewidth 6 -draw 'polyline 13,27 22,36 39,17' \
    -resize 13x13 "$out/printerqa/Passed-Icon-Small-13x13.png"
png -size 52x52 xc:none -fill '#c0161b' -stroke '#7a0a0d' -strokewidth 2 -draw 'circle 26,26 26,2' \
    -fill none -stroke white -strokewidth 6 -draw 'line 16,16 36,36' -draw 'line 36,16 16,36' \
    -resize 13x13 "$out/printerqa/Failed-Icon-Small-13x13.png"

# Full-screen button of the detail page: four corner brackets.
png -size 160x120 xc:none -fill none -stroke white -strokewidth 10 \
    -draw 'polyline 20,44 20,20 52,20' -draw 'polyline 108,20 140,20 140,44' \
    -draw 'polyline 140,76 140,100 108,100' -draw 'polyline 52,100 20,100 20,76' \
    -resize 40x30 "$out/Glossyicon_Fullscreen_exp.png"
