#!/bin/sh
# fullscreen_test.sh MARROWBY SAMPLE: the window on a bare X server (Xvfb, no
# window manager), driven by xdotool.
#
# What the window shows is compared, pixel for pixel, with the program's own
# Ctrl+F5 screenshot scaled into the picture's box (black bars around it): in
# the window as opened (3x), after Alt+Enter (the window must cover the whole
# display), after Alt+Enter again (back where it was, as large as it was), at
# 1x and at a size between whole factors. Keys that
# only a PC BIOS names (Ctrl+Left, F11, Shift+F1 ...) must reach the program as
# its key words (the program echoes them on standard output when MARROWBY_TRACE
# is set). The program is ended by killing it, since what it does with Esc
# is its own business. Without any display, and with no XDG_RUNTIME_DIR,
# standard error has the program's one line, not the libraries' too.
# Exits 77 (skipped) only when no X server can be started.
set -u
program=$1
sample=$2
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

# Pixels of the window that differ from the screenshot scaled into the
# picture's box, centred, the rest black: the largest 4:3 box that fits, made
# a whole multiple of 320 x 240 where that keeps at least 7/8 of its width.
differing_pixels() {
    geometry
    bh=$((WIDTH * 3 / 4 < HEIGHT ? WIDTH * 3 / 4 : HEIGHT))
    bw=$((bh * 4 / 3 < WIDTH ? bh * 4 / 3 : WIDTH))
    k=$((bw / 320))
    [ $k -ge 1 ] && [ $((k * 320 * 8)) -ge $((bw * 7)) ] && bw=$((k * 320)) bh=$((k * 240))
    import -window root "$work/root.png" || fail "could not grab the screen"
    convert "$work/root.png" -crop "${WIDTH}x$HEIGHT+$X+$Y" +repage "$work/window.png"
    convert "$shot" -filter point -resize "${bw}x$bh!" -background black \
        -extent "${WIDTH}x$HEIGHT-$(((WIDTH - bw) / 2))-$(((HEIGHT - bh) / 2))" "$work/want.png"
    compare -metric AE "$work/window.png" "$work/want.png" "$work/diff.png" 2>&1 >/dev/null
}

# The window must show page 0 as the screenshot has it; a second and third
# try allow for the program drawing between the screenshot and the grab.
shows_page() {
    for try in 1 2 3; do
        screenshot
        n=$(differing_pixels)
        [ "$n" = 0 ] && return 0
    done
    cp "$work/root.png" "${TMPDIR:-/tmp}/fullscreen_test_root.png"
    fail "$1: $n window pixels differ from the screenshot scaled (the screen kept in /tmp/fullscreen_test_root.png)"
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

# ---- keys that only the PC's BIOS names --------------------------------------------
for case in "ctrl+Left 7300" "ctrl+Right 7400" "ctrl+Home 7700" "ctrl+End 7500" "ctrl+Prior 8400" \
        "ctrl+Next 7600" "ctrl+Up 8D00" "F11 8500" "F12 8600" "shift+F1 5400" "ctrl+F2 5F00" \
        "alt+F3 6A00" "shift+F12 8800" "alt+F11 8B00"; do
    set -- $case
    xdotool key "$1"
    wait_for saw "key $2" || fail "key $1 did not arrive as key word $2"
done
echo "fullscreen test passed"
