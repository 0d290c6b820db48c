#!/bin/sh
# editor_x.sh MARROWBY [SAMPLE]: the real program under Xvfb, five runs.
#
# For each run: the time from the program's start until its window is shown
# with the title box (the first wait for a key; polled every 2 ms, so read it
# to the nearest few ms), then, on the icon set screen, the CPU time it takes
# while it waits for 10 s, and its peak memory (VmHWM). Prints one line a run
# and the medians. Needs Xvfb and xdotool; run it on a quiet machine.
set -u
program=$1
sample=${2:-$(dirname "$0")/../samples/tango.ico}
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
while [ ! -s "$work/display" ]; do sleep 0.05; done
export DISPLAY=:$(cat "$work/display")
cp "$sample" "$work/SET.ICO"
cd "$work" || exit 1
ticks=$(getconf CLK_TCK)
now_ms() { date +%s%3N; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
for run in 1 2 3 4 5; do
    t0=$(now_ms)
    "$program" SET.ICO >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name '^Marrowby$' >/dev/null 2>&1; do sleep 0.002; done
    t1=$(now_ms)
    xdotool key space; sleep 0.2; xdotool key space; sleep 0.5
    c0=$(cpu_ticks $pid)
    sleep 10
    c1=$(cpu_ticks $pid)
    hwm=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
    xdotool key Escape; sleep 0.2; xdotool key Left; sleep 0.2; xdotool key Return
    wait $pid
    echo "run $run: start to title box $((t1 - t0)) ms, idle CPU $(((c1 - c0) * 1000 / ticks)) ms in 10 s, peak memory $hwm kB"
done | tee "$work/runs"
median() { awk "{print \$$1}" "$work/runs" | sort -n | sed -n 3p; }
echo "median: start to title box $(median 7) ms, idle CPU $(median 11) ms in 10 s, peak memory $(median 18) kB"
