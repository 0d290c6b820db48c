#!/bin/sh
# pointer_cpu.sh MARROWBY SAMPLE [SECONDS]: what a moving mouse costs the real
# program and the X server.
#
# Starts its own Xvfb, runs the program with an icon set in a 960 x 720
# window, and has xdotool move the pointer over the window every 10 ms for
# SECONDS (10 by default), the program's cursor following it. Prints the CPU
# time that the program and the X server took meanwhile (from utime + stime
# in /proc/PID/stat), and as a share of one core; then the same for as long
# again with nothing happening (idle must be 0). Run it by hand, on a quiet
# machine: it is a measurement, not a test.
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
xdotool mousemove --window "$window" 100 100
sleep 1

ticks=$(getconf CLK_TCK)
# CPU time of a process so far, in clock ticks.
cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# report WHAT SECONDS: the CPU taken since the marks, in ms and as a share of a core.
report() {
    awk -v c=$(($(cpu "$program_pid") - c0)) -v x=$(($(cpu "$xvfb_pid") - x0)) -v t="$ticks" -v s="$2" \
        -v what="$1" 'BEGIN { printf "%s (%.2f s): program %d ms (%.2f %% of a core), X server %d ms (%.2f %%)\n",
                              what, s, c * 1000 / t, c * 100 / t / s, x * 1000 / t, x * 100 / t / s }'
}

# The pointer goes to and fro across the window's middle, 4 pixels a step.
moves=$((seconds * 100))
chain=$(awk -v n=$moves 'BEGIN { for (i = 0; i < n; i++) { x = 100 + (i % 200) * 4; if ((i / 200) % 2 >= 1) x = 900 - (i % 200) * 4; printf "mousemove --window %s %d 360 sleep 0.01 ", "WIN", x } }')
chain=$(echo "$chain" | sed "s/WIN/$window/g")

c0=$(cpu "$program_pid") x0=$(cpu "$xvfb_pid")
start=$(date +%s%N)
# shellcheck disable=SC2086
xdotool $chain
end=$(date +%s%N)
report "pointer moved every 10 ms" "$(awk -v a="$start" -v b="$end" 'BEGIN { print (b - a) / 1e9 }')"

c0=$(cpu "$program_pid") x0=$(cpu "$xvfb_pid")
sleep "$seconds"
report "idle" "$seconds"
