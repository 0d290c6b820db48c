#!/bin/sh
# pointer_cpu.sh MARROWBY SAMPLE [SECONDS]: what a moving mouse costs the real
# program and the X server.
#
# Starts its own Xvfb, runs the program with an icon set in a 960 x 720
# window, types "a" and Tab (the editor waits for keys, without a cursor,
# at its title box and its background picture), and has xdotool move the
# pointer over the window every 10 ms for SECONDS (10 by default), the
# program's cursor following it. Prints the CPU
# time that the program and the X server took meanwhile (from utime + stime
# in /proc/PID/stat), and as a share of one core; then the same with the
# pointer moved beside the window (what xdotool's moves cost the X server by
# themselves), and with nothing happening (idle must be 0). Run it by hand,
# on a quiet machine: it is a measurement, not a test.
set -u
program=$1
sample=$2
seconds=${3:-10}
work=$(mktemp -d)
. "$(dirname "$0")/../../tests/sdl/xvfb_session.sh"

start_xvfb 1280x1024
cd "$work" || exit 1
"$program" "$sample" >"$work/out" 2>"$work/err" &
program_pid=$!
wait_for xdotool search --onlyvisible --name '^Marrowby$' || fail "no window titled Marrowby"
window=$(xdotool search --onlyvisible --name '^Marrowby$' | head -1)
# Keys first: the editor shows its title box, then the bare background picture,
# both without a cursor, until a key (a, then Tab) takes it on.
xdotool mousemove --window "$window" 100 100 key a sleep 0.5 key Tab
sleep 1
# The cursor must follow the pointer, or nothing here measures a frame.
import -window "$window" "$work/a.png"
xdotool mousemove --window "$window" 300 300
sleep 0.3
import -window "$window" "$work/b.png"
[ "$(compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1)" != 0 ] || fail "no cursor follows the pointer"

ticks=$(getconf CLK_TCK)
# CPU time of a process so far, in clock ticks.
cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# report WHAT SECONDS: the CPU taken since the marks, in ms and as a share of a core.
report() {
    awk -v c=$(($(cpu "$program_pid") - c0)) -v x=$(($(cpu "$xvfb_pid") - x0)) -v t="$ticks" -v s="$2" \
        -v what="$1" 'BEGIN { printf "%s (%.2f s): program %d ms (%.2f %% of a core), X server %d ms (%.2f %%)\n",
                              what, s, c * 1000 / t, c * 100 / t / s, x * 1000 / t, x * 100 / t / s }'
}

# move_chain Y WINDOW-OPTION: xdotool's commands to take the pointer to and
# fro along row Y, 4 pixels a step, every 10 ms, for SECONDS.
move_chain() {
    awk -v n=$((seconds * 100)) -v y="$1" -v opt="$2" 'BEGIN {
        for (i = 0; i < n; i++) {
            x = (int(i / 200) % 2) ? 900 - (i % 200) * 4 : 100 + (i % 200) * 4
            printf "mousemove %s %d %d sleep 0.01 ", opt, x, y
        } }'
}

# measure WHAT CHAIN: CPU time while xdotool runs the chain.
measure() {
    c0=$(cpu "$program_pid") x0=$(cpu "$xvfb_pid")
    start=$(date +%s%N)
    # shellcheck disable=SC2086
    xdotool $2
    end=$(date +%s%N)
    report "$1" "$(awk -v a="$start" -v b="$end" 'BEGIN { print (b - a) / 1e9 }')"
}

measure "pointer moved over the window every 10 ms" "$(move_chain 360 "--window $window")"
# The same moves where the window is not (above it): what the X server
# spends on xdotool's moves alone, and the program on being told nothing.
eval "$(xdotool getwindowgeometry --shell "$window")"
measure "pointer moved beside the window" "$(move_chain $((Y / 2)) "")"

c0=$(cpu "$program_pid") x0=$(cpu "$xvfb_pid")
sleep "$seconds"
report "idle" "$seconds"
