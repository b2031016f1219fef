#!/usr/bin/env bash
# Renders the board's pictures from their SVG sources:
#   background.svg -> background.jpg       (800x600, baseline JPEG, quality 90)
#   icon.svg       -> icon.png             (32x32 RGBA: the window icon, and the menu's 32 px)
#   icon.svg       -> icons/icon-<N>.png   (NxN RGBA for the menus' other sizes)
# A developer step: the pictures are committed. Needs rsvg-convert (librsvg2-bin) and
# convert (imagemagick).
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

rsvg-convert -w 800 -h 600 -b white background.svg -o "$tmp/background.png"
convert "$tmp/background.png" -background white -alpha remove -alpha off \
    -colorspace sRGB -type TrueColor \
    -sampling-factor 4:2:0 -interlace none -quality 90 -strip background.jpg

# One size of the icon into $2.
icon() {
    rsvg-convert -w "$1" -h "$1" icon.svg -o "$tmp/icon.png"
    convert "$tmp/icon.png" -strip PNG32:"$2"
    echo "$2: $(identify -format '%wx%h %[channels]' "$2")"
}

mkdir -p icons
for size in 16 24 48 64 128 256 512; do
    icon "$size" "icons/icon-$size.png"
done
icon 32 icon.png

interlace="$(identify -format '%[interlace]' background.jpg)"
size="$(identify -format '%wx%h' background.jpg)"
if [ "$interlace" != "None" ] || [ "$size" != "800x600" ]; then
    echo "render.sh: background.jpg came out wrong ($size, interlace $interlace)" >&2
    exit 1
fi
echo "background.jpg: $size, interlace $interlace"
