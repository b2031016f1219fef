#!/usr/bin/env bash
# Renders the board's pictures from their SVG sources:
#   background.svg -> background.jpg (800x600, baseline JPEG, quality 90)
#   icon.svg       -> icon.png       (32x32 RGBA)
# Needs rsvg-convert (librsvg2-bin) and convert (imagemagick).
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

rsvg-convert -w 800 -h 600 -b white background.svg -o "$tmp/background.png"
convert "$tmp/background.png" -background white -alpha remove -alpha off \
    -colorspace sRGB -type TrueColor \
    -sampling-factor 4:2:0 -interlace none -quality 90 -strip background.jpg

rsvg-convert -w 32 -h 32 icon.svg -o "$tmp/icon.png"
convert "$tmp/icon.png" -strip PNG32:icon.png

interlace="$(identify -format '%[interlace]' background.jpg)"
size="$(identify -format '%wx%h' background.jpg)"
if [ "$interlace" != "None" ] || [ "$size" != "800x600" ]; then
    echo "render.sh: background.jpg came out wrong ($size, interlace $interlace)" >&2
    exit 1
fi
echo "background.jpg: $size, interlace $interlace"
echo "icon.png: $(identify -format '%wx%h %[channels]' icon.png)"
