#!/bin/sh
# make-convert-seeds.sh: writes the seed corpora of the converter's fuzz
# targets (palette, png_read, font_to_png, convert_args) with marrowby-convert
# itself, the sample PNGs and the font files.
#   fuzz/make-convert-seeds.sh [CONVERTER]   (default build/tools/convert/marrowby-convert)
set -e
cd "$(dirname "$0")/.."
CONVERT=${1:-build/tools/convert/marrowby-convert}
[ -x "$CONVERT" ] || { echo "make-convert-seeds.sh: build marrowby-convert first ($CONVERT)" >&2; exit 1; }
C=fuzz/corpus
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A seed: a leading byte, then a file.
seed() { { printf "\\$(printf %03o "$2")"; cat "$3"; } >"$C/$1/$4"; }

mkdir -p $C/palette $C/png_read $C/font_to_png $C/convert_args
# palette: byte 0 picks the name (0 .gpl, 1 .pal, 2 .act, 3 .ACT, 4 none).
"$CONVERT" palette default "$work/d.gpl"
"$CONVERT" palette default "$work/d.pal"
"$CONVERT" palette default "$work/d.raw" --format raw
"$CONVERT" palette default "$work/d.act"
printf 'GIMP Palette\nName: two\nColumns: 2\n# a comment\n\n  0   0   0\tblack\n255 255 255 white\n' >"$work/two.gpl"
printf 'JASC-PAL\r\n0100\r\n3\r\n255 0 0\r\n0 255 0\r\n0 0 255\r\n' >"$work/three.pal"
seed palette 0 "$work/d.gpl" default.gpl
seed palette 1 "$work/d.pal" default-jasc.pal
seed palette 1 "$work/d.raw" default-raw.pal
seed palette 2 "$work/d.act" default.act
seed palette 0 "$work/two.gpl" two-with-comment.gpl
seed palette 1 "$work/three.pal" three-crlf.pal
# png_read: byte 0 (bit 0 dither, bits 1-2 the cell), then the PNG.
"$CONVERT" set-to-png samples/tango.ico "$work/sheet.png" --columns 7 --transparent
head -c 3000 samples/tango.png >"$work/cut.png"
seed png_read 0 samples/tango.png tango-rgba.png
seed png_read 1 "$work/sheet.png" sheet-indexed.png
seed png_read 6 "$work/cut.png" tango-cut.png
# font_to_png: byte 0 (scale, files), then per file a kind byte and its bytes.
{ printf '\020\001'; cat data/ENG_G16.FNT; printf '\002'; cat data/SPECIAL.FNT; } >$C/font_to_png/english-special
{ printf '\001\000'; cat data/HAN_G16.FNT; } >$C/font_to_png/hangul-scale-2
# convert_args: words separated by zero bytes, files of the scratch directory.
args() { name=$1; shift; printf '%s\0' "$@" >"$C/convert_args/$name"; }
args set-to-png set-to-png SET.ICO out.png --columns 2 --scale 3 --palette pal.gpl --transparent
args png-to-set png-to-set in.png icon.png OUT.ICO --dither --count 5 --stats
args picture-to-png-all picture-to-png PIC.TVX out.png --all --scale=2
args png-to-picture png-to-picture in.png out.TVX --palette PIC.TVX --picture 1 --raw
args packed packed-to-png SCREEN out.png --palette pal.act
args png-to-packed png-to-packed in.png SCREEN2 --dither
args palette palette raw.pal out.gpl --format jasc --name seed
args font-to-png font-to-png HAN.FNT ENG.FNT SPECIAL.FNT out.png --scale 2
args info info SET.ICO PIC.TVX SCREEN in.png pal.pal HAN.FNT missing
args same-file palette pal.gpl pal.gpl
