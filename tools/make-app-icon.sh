#!/bin/sh
# make-app-icon.sh: makes the application icon, desktop/marrowby-16.png,
# marrowby-32.png, marrowby-48.png, marrowby-64.png, marrowby-128.png and
# marrowby-256.png, from icon 41 of samples/tango.ico (Tango's
# image-x-generic, public domain; see samples/README) with marrowby-convert:
# a set of that one icon, drawn at 1, 2, 3, 4, 8 and 16 times its size, each
# pixel a square (nearest neighbour), colour 255 transparent (as set-to-png
# writes it); 64 pixels and up are what software centres show. And at 12 and
# 32 times, marrowby-192.png and marrowby-512.png, for the browser version's
# manifest.
#   tools/make-app-icon.sh [CONVERTER [DIR]]   (default build/tools/convert/marrowby-convert, desktop)
set -e
cd "$(dirname "$0")/.."
CONVERT=${1:-build/tools/convert/marrowby-convert}
DIR=${2:-desktop}
SAMPLE=samples/tango.ico
ICON=41
[ -x "$CONVERT" ] || { echo "make-app-icon.sh: build marrowby-convert first ($CONVERT)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The set of one icon: the sample's 22-byte header with its count (byte 17)
# made 1, then the icon's 256 bytes.
{
    head -c 17 "$SAMPLE"
    printf '\001'
    tail -c +19 "$SAMPLE" | head -c 4
    tail -c +$((23 + ICON * 256)) "$SAMPLE" | head -c 256
} >"$work/icon.ico"
for scale in 1 2 3 4 8 12 16 32; do
    "$CONVERT" set-to-png "$work/icon.ico" "$DIR/marrowby-$((16 * scale)).png" --columns 1 --scale $scale
done
