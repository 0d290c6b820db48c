#!/bin/sh
# path_test.sh CMAKE BUILD SAMPLE: the installed marrowby, found through PATH
# from a directory of the user's, opens a set given by a relative path.
#
# The build is installed into a temporary DESTDIR; from a home directory of
# its own the test runs `marrowby art/SET` with only the install's bin/ added
# to PATH, under Xvfb, driven with real X input (xdotool). The program must
# find its fonts and picture beside its installed executable (standard error
# names none that it could not read), open art/SET.ICO below the current
# directory, save it there after a Delete, and write its Ctrl+F5 screenshot
# into the current directory, showing the background picture. The program
# echoes its key words on standard output when MARROWBY_TRACE is set.
# Exits 77 (skipped) only when no X server can be started here.
set -u
cmake=$1
build=$2
sample=$3
work=$(mktemp -d)
. "$(dirname "$0")/../sdl/xvfb_session.sh"

DESTDIR=$work/root "$cmake" --install "$build" --prefix /usr >"$work/log" 2>&1 || fail "cmake --install: $(cat "$work/log")"
mkdir -p "$work/home/art"
cp "$sample" "$work/home/art/SET.ICO" || fail "could not copy $sample"
count=$(od -An -tu1 -j17 -N1 "$sample" | tr -d ' ')
start_xvfb 1024x768

cd "$work/home" || exit 1
PATH=$work/root/usr/bin:$PATH
export PATH
[ "$(command -v marrowby)" = "$work/root/usr/bin/marrowby" ] || fail "PATH finds $(command -v marrowby)"
MARROWBY_TRACE=1 marrowby art/SET >"$work/out" 2>"$work/err" &
program_pid=$!
wait_for xdotool search --onlyvisible --name '^Marrowby$' || fail "no window titled Marrowby"

# a closes the title box, Tab leaves the bare picture, Delete takes icon 0 out, Ctrl+S saves.
for case in "a 1E61" "Tab 0F09" "Delete 5300" "ctrl+s 1F13"; do
    set -- $case
    xdotool key "$1"
    wait_for saw "key $2" || fail "key $1 did not arrive as key word $2"
done
{
    head -c 17 "$sample"
    printf "\\$(printf %o $((count - 1)))"
    tail -c +19 "$sample" | head -c 4
    tail -c +$((23 + 256)) "$sample"
} >"$work/expected.ico"
wait_for cmp -s "$work/expected.ico" "$work/home/art/SET.ICO" ||
    fail "art/SET.ICO is not the sample less icon 0: $(cmp "$work/expected.ico" "$work/home/art/SET.ICO")"

xdotool key ctrl+F5
wait_for test -s "$work/home/marrowby000.png" || fail "Ctrl+F5 wrote no marrowby000.png in the current directory"
kill "$program_pid"
wait "$program_pid" 2>/dev/null
program_pid=

[ "$(grep '^marrowby:' "$work/err")" = "marrowby: wrote marrowby000.png" ] ||
    fail "standard error is not just the screenshot's line: $(cat "$work/err")"
# The picture's border at (0, 0) is not the black of a screen without it.
corner=$(convert "$work/home/marrowby000.png" -format '%[hex:p{0,0}]' info:)
[ "$corner" != 000000 ] && [ "$corner" != 000000FF ] || fail "the screen is black where the background picture lies"
echo "the installed program, through PATH, opened and saved art/SET.ICO"
