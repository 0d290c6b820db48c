#!/bin/sh
# fullscreen_test.sh MARROWBY SAMPLE EVEN_CHECK: the window on a bare X server
# (Xvfb, no window manager), driven by xdotool.
#
# What the window shows is compared, pixel for pixel, with the program's own
# Ctrl+F5 screenshot scaled into the picture's box by the even sharp scale
# (EVEN_CHECK also measures every page column and row on the screen), black
# bars around it, and the pointer must find the page pixel under it there: in
# the window as opened (960 x 720), after Alt+Enter (the window must cover the
# whole 1280 x 1024 display), after Alt+Enter again (back where it was, as
# large as it was), at 1x, resized to 1000 x 700, in square pixels (Ctrl+F6)
# and back, and on a second display without MIT-SHM, so that frames go
# through SDL's window surface instead, full screen at 1600 x 1200 (blocks
# of 5 x 6). Keys that
# only a PC BIOS names (Ctrl+Left, F11, Shift+F1 ...) must reach the program as
# its key words (the program echoes them on standard output when MARROWBY_TRACE
# is set). The program is ended by killing it, since what it does with Esc
# is its own business. Without any display, and with no XDG_RUNTIME_DIR,
# standard error has the program's one line, not the libraries' too.
# Exits 77 (skipped) only when no X server can be started.
set -u
program=$1
sample=$2
even_check=$3
work=$(mktemp -d)
. "$(dirname "$0")/xvfb_session.sh"
screen_w=1280 screen_h=1024  # 5:4, so that full screen has bars above and below

# Sets X, Y, WIDTH and HEIGHT to the window's place on the screen.
geometry() { eval "$(xdotool getwindowgeometry --shell "$window")"; }

has_geometry() {
    geometry
    [ "$X,$Y,$WIDTH,$HEIGHT" = "$1" ]
}

shots=0
# Presses Ctrl+F5 and sets $shot to the screenshot it wrote.
screenshot() {
    shot=$work/$(printf 'marrowby%03d.png' $shots)
    shots=$((shots + 1))
    xdotool key ctrl+F5
    wait_for test -s "$shot" || fail "Ctrl+F5 wrote no $shot"
    sleep 0.3  # a frame is shown at most once a display refresh
}

square=0  # Ctrl+F6 pressed an odd number of times

# Whether the window shows the screenshot by the even scale (what
# even_check finds is in $work/even.txt).
shows_shot() {
    geometry
    import -window root "$work/root.png" || fail "could not grab the screen"
    convert "$work/root.png" -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$work/window.ppm"
    convert "$shot" "$work/shot.ppm"
    "$even_check" "$work/shot.ppm" "$work/window.ppm" $square >"$work/even.txt"
}

# The window must show page 0 as the screenshot has it; a second and third
# try allow for the program drawing between the screenshot and the grab.
shows_page() {
    for try in 1 2 3; do
        screenshot
        shows_shot && points_at "$1" && return 0
    done
    cp "$work/root.png" "${TMPDIR:-/tmp}/fullscreen_test_root.png"
    fail "$1: the window is not the screenshot scaled evenly (the screen kept in /tmp/fullscreen_test_root.png): $(cat "$work/even.txt")"
}

# The pointer on the middle of page pixels (x, y) must reach the driver as
# x times 2 and y, by the box of the even scale (or of square pixels).
points_at() {
    what=$1
    geometry
    bh=$((WIDTH * 3 / 4 < HEIGHT ? WIDTH * 3 / 4 : HEIGHT))
    bw=$((bh * 4 / 3 < WIDTH ? bh * 4 / 3 : WIDTH))
    k=$((WIDTH / 320 < HEIGHT / 200 ? WIDTH / 320 : HEIGHT / 200))
    [ $square = 1 ] && bw=$((320 * k)) bh=$((200 * k))
    for xy in "0 0" "319 199" "160 100" "37 151" "213 19"; do
        set -- $xy
        line="mouse 0 $(($1 * 2)) $2"
        before=$(grep -cx "$line" "$work/out")
        xdotool mousemove --window "$window" $(((WIDTH - bw) / 2 + (2 * $1 + 1) * bw / 640)) \
            $(((HEIGHT - bh) / 2 + (2 * $2 + 1) * bh / 400))
        wait_for sh -c "[ \$(grep -cx '$line' '$work/out') -gt $before ]" || fail "$what: pointer on ($1, $2) did not arrive as '$line'"
    done
}

# ---- no display and no XDG_RUNTIME_DIR: the program's own line, no library's -------
env -u DISPLAY -u WAYLAND_DISPLAY -u WAYLAND_SOCKET -u XDG_RUNTIME_DIR "$program" >"$work/out" 2>"$work/err"
[ "$(wc -l <"$work/err")" = 1 ] && grep -q '^marrowby: no display available' "$work/err" ||
    fail "without a display or XDG_RUNTIME_DIR stderr is not just the program's line"

start_xvfb ${screen_w}x$screen_h

cd "$work" || exit 1
MARROWBY_TRACE=1 "$program" "$sample" >"$work/out" 2>"$work/err" &
program_pid=$!
wait_for xdotool search --onlyvisible --name '^Marrowby$' || fail "no window titled Marrowby"
window=$(xdotool search --onlyvisible --name '^Marrowby$' | head -1)
geometry
windowed="$X,$Y,$WIDTH,$HEIGHT"
xdotool mousemove --window "$window" 10 10  # the keys go to the window under the pointer
shows_page "the window as opened"

# ---- Alt+Enter: the whole display, letterboxed; again: the window as it was -------
xdotool key alt+Return
wait_for has_geometry "0,0,$screen_w,$screen_h" || fail "full screen is $X,$Y ${WIDTH}x$HEIGHT, not the display"
shows_page "full screen"
xdotool key alt+Return
wait_for has_geometry "$windowed" || fail "back from full screen the window is $X,$Y,$WIDTH,$HEIGHT, not $windowed"
shows_page "back from full screen"
saw "key 1C0D" && fail "Alt+Enter reached the program as Enter"

# ---- other sizes: 1x, and one between whole factors -------------------------------
for size in "320 240" "1000 700" "$WIDTH $HEIGHT"; do
    set -- $size
    xdotool windowsize "$window" "$1" "$2"
    wait_for has_geometry "$X,$Y,$1,$2" || fail "the window is not ${1}x$2 but ${WIDTH}x$HEIGHT"
    shows_page "the window at ${1}x$2"
done

# ---- square pixels, and back --------------------------------------------------------
xdotool windowsize "$window" 1000 700
wait_for has_geometry "$X,$Y,1000,700" || fail "the window is not 1000x700 but ${WIDTH}x$HEIGHT"
xdotool key ctrl+F6
square=1
shows_page "square pixels at 1000x700"
xdotool key ctrl+F6
square=0
shows_page "back from square pixels"
saw "key 4000" || saw "key 6300" && fail "Ctrl+F6 reached the program"

# ---- keys that only the PC's BIOS names --------------------------------------------
for case in "ctrl+Left 7300" "ctrl+Right 7400" "ctrl+Home 7700" "ctrl+End 7500" "ctrl+Prior 8400" \
        "ctrl+Next 7600" "ctrl+Up 8D00" "F11 8500" "F12 8600" "shift+F1 5400" "ctrl+F2 5F00" \
        "alt+F3 6A00" "shift+F12 8800" "alt+F11 8B00"; do
    set -- $case
    xdotool key "$1"
    wait_for saw "key $2" || fail "key $1 did not arrive as key word $2"
done

# ---- a 1600 x 1200 display without MIT-SHM (as over a network): the window --------
# surface instead of shared memory puts, the same picture; full screen is
# the exact box, blocks of 5 x 6.
kill "$program_pid" && wait "$program_pid" 2>/dev/null
kill "$xvfb_pid" && wait "$xvfb_pid" 2>/dev/null
program_pid= xvfb_pid=
rm -f "$work/display"
start_xvfb 1600x1200 -extension MIT-SHM
shots=0
rm -f "$work"/marrowby*.png
MARROWBY_TRACE=1 "$program" "$sample" >"$work/out" 2>"$work/err" &
program_pid=$!
wait_for xdotool search --onlyvisible --name '^Marrowby$' || fail "no window titled Marrowby on the second display"
window=$(xdotool search --onlyvisible --name '^Marrowby$' | head -1)
xdotool mousemove --window "$window" 10 10
xdotool key alt+Return
wait_for has_geometry "0,0,1600,1200" || fail "full screen is $X,$Y ${WIDTH}x$HEIGHT, not 1600x1200"
shows_page "full screen at 1600x1200"
echo "fullscreen test passed"
