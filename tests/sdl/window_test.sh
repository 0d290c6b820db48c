#!/bin/sh
# window_test.sh MARROWBY SAMPLE CLOSE: the real editor in a real X server.
#
# Starts Xvfb and runs marrowby on a copy of an icon set, driven with real X
# input (XTEST, through xdotool): typed keys must reach the program as their
# BIOS key words and the mouse as driver events (the program echoes both on
# standard output when MARROWBY_TRACE is set). Through them the user closes
# the title box, copies icon 0 into buffer 2, deletes icon 1, inserts a blank
# icon there, copies the buffer over icon 2 and saves; a grab of the window
# must show page 0 as the program's own Ctrl+F5 screenshot has it; a real
# double click on an icon must open it and leave the saved set as it was; the
# window's close button (clicked by CLOSE, as a window manager would) must
# bring up the quit question, answered "네" by pointing and clicking; the
# saved file must then hold exactly those icons. Without a display the program
# must say so and exit with status 1; an argument that cannot name a file
# gives status 2 before any window is asked for.
# Exits 77 (skipped) only when no X server can be started here.
set -u
program=$1
sample=$2
close=$3
work=$(mktemp -d)
. "$(dirname "$0")/xvfb_session.sh"  # cleanup, fail, skip, wait_for, saw, start_xvfb

# How many lines of the program's standard output match a pattern.
matching() { grep -c "$1" "$work/out"; }

# Whether more than N lines of the program's standard output match a pattern.
more_than() { [ "$(matching "$2")" -gt "$1" ]; }

# expect PATTERN WHAT COMMAND...: runs an X command, then waits for one more
# line of the program's output to match PATTERN; fails naming WHAT otherwise.
# Leaves the count from before the command in $before.
expect() {
    pattern=$1 what=$2
    shift 2
    before=$(matching "$pattern")
    "$@"
    wait_for more_than "$before" "$pattern" || fail "$what did not arrive"
}

# ---- no display at all ------------------------------------------------------
env -u WAYLAND_DISPLAY DISPLAY=:9999 timeout 10 "$program" >"$work/out" 2>"$work/err"
status=$?
[ $status -eq 1 ] || fail "without a display the exit status is $status, not 1"
grep -q "no display" "$work/err" || fail "without a display stderr says: $(cat "$work/err")"
[ -s "$work/out" ] && fail "without a display something went to stdout"
env -u WAYLAND_DISPLAY DISPLAY=:9999 timeout 10 "$program" "" >"$work/out" 2>"$work/err"
status=$?
[ $status -eq 2 ] || fail "an empty file name gives exit status $status, not 2 (before the display)"
grep -q "file name is empty" "$work/err" || fail "an empty file name: stderr says: $(cat "$work/err")"

# ---- an X server -------------------------------------------------------------
start_xvfb 1024x768

cd "$work" || exit 1
cp "$sample" "$work/SET.ICO" || fail "could not copy $sample"
cp "$sample" "$work/orig.ico"
MARROWBY_TRACE=1 "$program" SET >"$work/out" 2>"$work/err" &
program_pid=$!
wait_for xdotool search --onlyvisible --name '^Marrowby$' || fail "no window titled Marrowby"
window=$(xdotool search --onlyvisible --name '^Marrowby$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 960 ] && [ "$HEIGHT" = 720 ] || fail "window is ${WIDTH}x$HEIGHT, not 960x720 (3 x 320 x 240)"

# ---- the mouse: a movement, then a left click ------------------------------------
# Window (96, 72) is the middle of screen pixel (32, 20): driver x 64, y 20.
xdotool mousemove --window "$window" 96 72
wait_for saw "mouse 0 64 20" || fail "the movement did not arrive as driver event 'mouse 0 64 20'"
xdotool mousemove --window "$window" 480 360 click 1
wait_for saw "mouse 1 320 100" || fail "the press did not arrive as 'mouse 1 320 100'"
wait_for saw "mouse 0 320 100" || fail "the release did not arrive as 'mouse 0 320 100'"

# ---- keys: each typed key as its BIOS word, each doing its work -----------------
# a closes the title box, Tab leaves the bare picture; alt+x, the keypad's /
# and Backspace do nothing on the set screen; F1 opens the help, Escape closes
# it (another key would turn to its second page); > 2 Return copies icon 0 into buffer 2; Right, Delete, Insert put a
# blank icon in place of icon 1; Right < 2 Return copies the buffer over
# icon 2; Left goes back to icon 1; Ctrl+S saves.
for case in "a 1E61" "Tab 0F09" "alt+x 2D00" "KP_Divide 352F" "BackSpace 0E08" "F1 3B00" "Escape 011B" \
        "greater 343E" "2 0332" "Return 1C0D" "Right 4D00" "Delete 5300" "Insert 5200" "Right 4D00" \
        "less 333C" "2 0332" "Return 1C0D" "Left 4B00" "ctrl+s 1F13"; do
    set -- $case
    expect "^key $2\$" "key $1 as key word $2" xdotool key "$1"
done
saw "key 0078" && fail "alt+x also typed its letter"
count=$(od -An -tu1 -j17 -N1 "$work/orig.ico" | tr -d ' ')
[ "$count" = 42 ] || fail "the sample holds $count icons, the journey wants 42"
{
    head -c 278 "$work/orig.ico"                        # the header and icon 0
    head -c 256 /dev/zero | tr '\000' '\377'             # the inserted blank icon
    tail -c +23 "$work/orig.ico" | head -c 256          # icon 0 again, from buffer 2
    tail -c +$((23 + 3 * 256)) "$work/orig.ico"         # icons 3 to 41
} >"$work/expected.ico"
wait_for cmp -s "$work/expected.ico" "$work/SET.ICO" || fail "the saved set differs: $(cmp "$work/expected.ico" "$work/SET.ICO")"
# The window's title names the file, without the mark of unsaved changes once saved.
wait_for xdotool search --name '^SET\.ICO - Marrowby$' || fail "the title is not 'SET.ICO - Marrowby' after the save"

# ---- a fast drag on the edit screen paints a connected line ----------------------
# Return opens icon 1, the blank one; the left button goes down on cell (0, 0)
# and the pointer jumps to cell (12, 5) in one X motion, far apart as a fast
# stroke arrives; Escape and Ctrl+S save. The current colour is still 0.
# Cell (c, r) has its middle at screen pixel (29 + 7c, 63 + 7r).
expect '^key 1C0D$' "Return" xdotool key Return
expect '^mouse 0 ' "the pointer on cell (0, 0)" xdotool mousemove --window "$window" $((3 * 29 + 1)) $(((36 * 63 + 18) / 10))
expect '^mouse 1 ' "the press on cell (0, 0)" xdotool mousedown 1
expect '^mouse 1 ' "the drag to cell (12, 5)" xdotool mousemove --window "$window" $((3 * 113 + 1)) $(((36 * 98 + 18) / 10))
n=$before
# Once the release has come, every motion event of the drag has come before it.
expect '^mouse 0 ' "the release after the drag" xdotool mouseup 1
[ "$(matching '^mouse 1 ')" -eq $((n + 1)) ] ||
    fail "the drag arrived as $(($(matching '^mouse 1 ') - n)) motion events, not one far jump"
cp "$work/SET.ICO" "$work/before_drag.ico"
wait_for xdotool search --name '^\*SET\.ICO - Marrowby$' || fail "the title has no mark of the drag's unsaved change"
xdotool key Escape ctrl+s
wait_for xdotool search --name '^SET\.ICO - Marrowby$' || fail "the mark stayed after the save"
wait_for sh -c "! cmp -s '$work/before_drag.ico' '$work/SET.ICO'" || fail "the drag's icon was not saved"
sleep 0.2
cmp -s -n 278 "$work/SET.ICO" "$work/expected.ico" || fail "the drag changed the header or icon 0"
cmp -s -i $((22 + 2 * 256)) "$work/SET.ICO" "$work/expected.ico" || fail "the drag changed icons after icon 1"
# Icon 1 holds colour 0 in exactly one cell of each column 0 to 12, in rows
# 0 to 5, each a row at most below the one before: a connected line; the rest stays 255.
od -An -v -tu1 -j $((22 + 256)) -N 256 "$work/SET.ICO" | tr -s ' ' '\n' | grep -v '^$' >"$work/icon1"
awk '
    { p = NR - 1; if ($1 == 0) { c = p % 16; r = int(p / 16); n++; if (c in row) bad = 1; row[c] = r }
      else if ($1 != 255) bad = 1 }
    END {
        if (bad || n != 13 || row[0] != 0 || row[12] != 5) exit 1
        for (c = 1; c <= 12; c++) if (!(c in row) || row[c] < row[c - 1] || row[c] > row[c - 1] + 1) exit 1
    }' "$work/icon1" || fail "the drag did not paint a connected line from (0, 0) to (12, 5): $(tr '\n' ' ' <"$work/icon1")"
cp "$work/SET.ICO" "$work/expected.ico"

# ---- the picture: the window shows page 0 through the DAC ------------------------
xdotool mousemove --window "$window" 950 710  # the cursor off the sampled pixels
xdotool key ctrl+F5
wait_for test -s "$work/marrowby000.png" || fail "Ctrl+F5 wrote no marrowby000.png"
xdotool key ctrl+F5
wait_for test -s "$work/marrowby001.png" || fail "a second Ctrl+F5 did not go to marrowby001.png"
sleep 0.2
import -window root "$work/root.png" || fail "could not grab the screen"
# Screen pixel (x, y) is window pixel (3x + 1, 3.6y + 1) from the window's corner.
for xy in "2 2" "20 10" "100 60" "133 65" "30 110" "160 150" "300 190" "319 199"; do
    set -- $xy
    wx=$((X + 3 * $1 + 1)) wy=$((Y + (36 * $2 + 18) / 10))
    got=$(convert "$work/root.png" -format "%[hex:p{$wx,$wy}]" info:)
    want=$(convert "$work/marrowby000.png" -format "%[hex:p{$1,$2}]" info:)
    [ "$got" = "$want" ] || fail "screen pixel ($1, $2) shows $got in the window, $want on page 0"
done
[ "$(convert "$work/marrowby000.png" -format '%wx%h' info:)" = 320x200 ] || fail "the screenshot is not 320x200"

# ---- a double click on an icon opens it and paints nothing ------------------------
# Icon 7's pixel (8, 6) is screen pixel (52, 70). Two clicks 100 ms apart
# open the icon (the grab shows the preview window's lit corner, screen pixel
# (67, 27)); the second press lands on the edit grid but plots nothing, so
# the title keeps no mark and Escape, Ctrl+S save the set unchanged.
xdotool mousemove --window "$window" $((3 * 52 + 1)) $(((36 * 70 + 18) / 10))
wait_for saw "mouse 0 104 70" || fail "the pointer did not reach icon 7 as 'mouse 0 104 70'"
before=$(matching '^mouse 1 104 70$')
xdotool click --repeat 2 --delay 100 1
wait_for more_than $((before + 1)) '^mouse 1 104 70$' || fail "the double click did not arrive as two presses"
xdotool key ctrl+F5
wait_for test -s "$work/marrowby002.png" || fail "Ctrl+F5 wrote no marrowby002.png"
[ "$(convert "$work/marrowby002.png" -format '%[hex:p{67,27}]' info:)" = FFFFFF ] ||
    fail "the double click did not open the icon (no preview window)"
xdotool search --name '^\*SET\.ICO - Marrowby$' >/dev/null && fail "the double click marked a change"
expect '^key 1F13$' "Ctrl+S after the double click" xdotool key Escape ctrl+s
sleep 0.3
cmp -s "$work/expected.ico" "$work/SET.ICO" || fail "the double click changed the set: $(cmp "$work/expected.ico" "$work/SET.ICO")"

# ---- the close button asks the quit question; pointing at "네" and clicking quits ----
"$close" "$window" || fail "could not click the close button"
wait_for saw "key 011B" || fail "the close button did not arrive as key word 011B"
sleep 0.3
kill -0 "$program_pid" 2>/dev/null || fail "the close button ended the program without its question"
# "네" is the box (88, 101)-(138, 119): its middle, screen pixel (113, 110).
xdotool mousemove --window "$window" $((3 * 113 + 1)) $(((36 * 110 + 18) / 10))
wait_for saw "mouse 0 226 110" || fail "the pointer did not reach 네 as driver event 'mouse 0 226 110'"
xdotool click 1
i=0
while kill -0 "$program_pid" 2>/dev/null; do
    i=$((i + 1))
    [ $i -ge 100 ] && fail "the program did not end after the click on 네"
    sleep 0.1
done
wait "$program_pid"
status=$?
program_pid=
[ $status -eq 0 ] || fail "the program ended with status $status"
cmp -s "$work/expected.ico" "$work/SET.ICO" || fail "quitting changed the saved set"
echo "window test passed"
