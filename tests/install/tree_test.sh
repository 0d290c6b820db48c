#!/bin/sh
# tree_test.sh CMAKE BUILD SOURCE: `cmake --install` of the build into a
# temporary DESTDIR must lay out the program with its data files, the
# converter, the licences (the copyright file too), the news and docs, both
# manual pages (rendered by man and groff without a warning, with the
# program's version), a desktop entry that
# desktop-file-validate accepts and whose program and icon are installed, and
# the icon at 16, 32, 48, 64, 128 and 256 pixels. The installed program must
# answer --help, --version and an unknown option without a display.
# Exits 77 (skipped) only when a checking tool is not installed.
set -u
cmake=$1
build=$2
source=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for tool in desktop-file-validate man groff identify; do
    command -v $tool >/dev/null ||
        { echo "SKIP: $tool is not installed (apt-get install desktop-file-utils man-db groff-base imagemagick)" >&2; exit 77; }
done

DESTDIR=$work/root "$cmake" --install "$build" --prefix /usr >"$work/log" 2>&1 || fail "cmake --install: $(cat "$work/log")"
usr=$work/root/usr
doc=$usr/share/doc/marrowby

# ---- the files, each the same as in the repository ------------------------------
same() { cmp -s "$1" "$2" || fail "$2 is not installed as $1"; }
for f in "$source"/data/*.FNT "$source"/data/*.TVX; do same "$f" "$usr/lib/marrowby/$(basename "$f")"; done
same "$source/LICENSE" "$doc/LICENSE"
same "$source/README.md" "$doc/README.md"
same "$source/NEWS.md" "$doc/NEWS.md"
same "$source/package/copyright" "$doc/copyright"
same "$source/data/README" "$doc/data/README"  # the fonts' licences, Baekmuk's notice among them
same "$source/samples/README" "$doc/samples/README"
same "$source/docs/convert.md" "$doc/docs/convert.md"
for f in "$source"/docs/*.png; do same "$f" "$doc/docs/$(basename "$f")"; done
same "$source/docs/marrowby.1" "$usr/share/man/man1/marrowby.1"
same "$source/docs/marrowby-convert.1" "$usr/share/man/man1/marrowby-convert.1"
[ -x "$usr/lib/marrowby/marrowby" ] || fail "no program in lib/marrowby"
[ "$(readlink "$usr/bin/marrowby")" = ../lib/marrowby/marrowby ] || fail "bin/marrowby is no relative link to the program"
[ -x "$usr/bin/marrowby-convert" ] || fail "no bin/marrowby-convert"

# ---- the desktop entry and its icon ------------------------------------------------
entry=$usr/share/applications/marrowby.desktop
desktop-file-validate "$entry" >"$work/validate" 2>&1 || fail "desktop-file-validate: $(cat "$work/validate")"
[ -s "$work/validate" ] && fail "desktop-file-validate has something to say: $(cat "$work/validate")"
exec_word=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
icon_name=$(sed -n 's/^Icon=//p' "$entry")
[ -x "$usr/bin/$exec_word" ] || fail "the entry runs '$exec_word', which is not in bin/"
for size in 16 32 48 64 128 256; do
    icon=$usr/share/icons/hicolor/${size}x$size/apps/$icon_name.png
    [ -f "$icon" ] || fail "no $size-pixel icon $icon_name.png"
    got=$(identify -format '%m %wx%h' "$icon")
    [ "$got" = "PNG ${size}x$size" ] || fail "the $size-pixel icon is '$got', not a PNG of ${size}x$size"
done

# ---- the manual pages ----------------------------------------------------------------
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/marrowby" --version)
[ "$version" = "marrowby $(sed -n 's/^project(marrowby VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")" ] ||
    fail "marrowby --version says '$version'"
for page in marrowby marrowby-convert; do
    file=$usr/share/man/man1/$page.1
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$file" >"$work/page" 2>"$work/warnings"
    [ -s "$work/warnings" ] && fail "man -l $page.1 warns: $(cat "$work/warnings")"
    grep -Eq "^ *$page +- " "$work/page" || fail "man -l $page.1 shows no NAME line: $(head -5 "$work/page")"
    groff -ww -man -Tutf8 -z "$file" 2>"$work/warnings"
    [ -s "$work/warnings" ] && fail "groff warns on $page.1: $(cat "$work/warnings")"
    grep -q "^\.TH .* \"Marrowby ${version#marrowby }\"" "$file" || fail "$page.1 is not of version ${version#marrowby }"
done

# ---- the installed program's command line, answered before any window --------------
answer() {
    env -u DISPLAY -u WAYLAND_DISPLAY "$usr/bin/marrowby" "$@" >"$work/out" 2>"$work/err"
    status=$?
}
answer --help
[ $status -eq 0 ] && grep -q "^usage: marrowby" "$work/out" && [ ! -s "$work/err" ] ||
    fail "--help: status $status, stdout '$(head -1 "$work/out")', stderr '$(cat "$work/err")'"
answer --bogus
[ $status -eq 2 ] && grep -q 'unknown option "--bogus"' "$work/err" && [ ! -s "$work/out" ] ||
    fail "--bogus: status $status, stderr '$(cat "$work/err")'"
echo "the install tree holds what it should"
