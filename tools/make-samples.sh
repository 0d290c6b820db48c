#!/bin/sh
# make-samples.sh: makes the sample icon sets in samples/ from freely licensed
# 16 x 16 icon art in Debian's packages, through marrowby-convert itself, and
# writes samples/README with the sources, the licences and the mapping figures.
#   tools/make-samples.sh [CONVERTER]   (default build/tools/convert/marrowby-convert)
set -e
cd "$(dirname "$0")/.."
CONVERT=${1:-build/tools/convert/marrowby-convert}
TANGO=/usr/share/icons/Tango/16x16
SILK=/usr/share/icons/silk/16x16

for p in tango-icon-theme famfamfam-silk; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || {
        echo "make-samples.sh: needs the Debian package $p (apt-get install $p)" >&2
        exit 1
    }
done
[ -x "$CONVERT" ] || { echo "make-samples.sh: build marrowby-convert first ($CONVERT)" >&2; exit 1; }

TANGO_ICONS="actions/document-new actions/document-open actions/document-save actions/document-save-as
actions/document-print actions/document-properties actions/edit-copy actions/edit-cut actions/edit-paste
actions/edit-delete actions/edit-undo actions/edit-redo actions/edit-find actions/edit-clear
actions/format-text-bold actions/go-previous actions/go-next actions/go-up actions/go-down actions/go-home
actions/list-add actions/list-remove actions/view-refresh actions/mail-message-new actions/process-stop
actions/folder-new places/folder places/user-home places/user-trash devices/computer devices/drive-harddisk
devices/printer devices/media-floppy apps/accessories-text-editor apps/utilities-terminal
apps/internet-web-browser status/dialog-information status/dialog-warning status/dialog-error
status/weather-clear emblems/emblem-favorite mimetypes/image-x-generic"

SILK_ICONS="accept add anchor bell book brick bug cake calendar camera cancel cd chart_bar clock cog coins
color_wheel comment computer cup cut disk email emoticon_smile error eye flag_red folder heart house key
lightbulb lock magnifier music palette pencil picture printer star world wrench"

# make_set NAME DIRECTORY ICONS: the set NAME.ico and its sheet NAME.png (twice
# the size, colour 255 transparent as always); prints the mapping figures.
make_set() {
    name=$1 dir=$2
    files=""
    for i in $3; do files="$files $dir/$i.png"; done
    # shellcheck disable=SC2086 # one word per file
    "$CONVERT" png-to-set $files "samples/$name.ico" --stats
    "$CONVERT" set-to-png "samples/$name.ico" "samples/$name.png" --scale 2
}

# list ICONS: the icons in set order, numbered from 0.
list() {
    n=0
    for i in $1; do echo "    $n $i.png"; n=$((n + 1)); done
}

mkdir -p samples
tango_stats=$(make_set tango "$TANGO" "$TANGO_ICONS")
silk_stats=$(make_set silk "$SILK" "$SILK_ICONS")

cat > samples/README <<END
Sample icon sets
================

Made by tools/make-samples.sh from Debian's icon packages through
marrowby-convert (png-to-set, mapped to the default palette in OKLab with a
toe near black, without dithering; pixels with alpha below 128 become colour
255, the blank, and other pixels that are not opaque are laid over its colour,
white, first). Each set has a PNG sheet beside it, six icons a row at twice
the size, colour 255 transparent.

    ./build.sh run                      opens samples/tango.ico
    marrowby-convert set-to-png samples/silk.ico silk.png

tango.ico: 42 icons from the Tango icon theme
---------------------------------------------
Source: $TANGO in the Debian package tango-icon-theme
$(dpkg-query -W -f='(version ${Version})' tango-icon-theme).
Licence: public domain. The Tango Desktop Project's artists released the
icons into the public domain (Creative Commons Public Domain Dedication);
see /usr/share/doc/tango-icon-theme/copyright.
$tango_stats
Icons, in set order:
$(list "$TANGO_ICONS")

silk.ico: 42 icons from the Silk icon set
-----------------------------------------
Source: $SILK in the Debian package famfamfam-silk
$(dpkg-query -W -f='(version ${Version})' famfamfam-silk).
Licence: Creative Commons Attribution 3.0 (CC BY 3.0). Attribution: "Silk
icon set 1.3" by Mark James, famfamfam.com/lab/icons/silk; here reduced to
the 256-colour default palette. See /usr/share/doc/famfamfam-silk/copyright.
$silk_stats
Icons, in set order:
$(list "$SILK_ICONS")
END
echo "make-samples.sh: wrote samples/tango.ico, samples/silk.ico, their sheets and samples/README"
