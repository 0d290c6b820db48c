# xvfb_session.sh: what the scripts that drive the real program under Xvfb
# share, read with ". xvfb_session.sh" after setting $work (an empty
# directory of their own, removed at exit). They set $program_pid when they
# start the program; start_xvfb sets DISPLAY.
xvfb_pid=
program_pid=

cleanup() {
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- program output:" >&2
    cat "$work/out" "$work/err" >&2 2>/dev/null
    exit 1
}

skip() {
    echo "SKIP: $*" >&2
    exit 77
}

# Waits up to 10 s for a command to succeed. Its arguments are expanded once,
# at the call, so what it waits on is looked at inside the command (saw).
wait_for() {
    i=0
    until "$@" >/dev/null 2>&1; do
        i=$((i + 1))
        [ $i -ge 100 ] && return 1
        sleep 0.1
    done
}

# Whether the program's standard output has this line.
saw() { grep -qx "$1" "$work/out"; }

# start_xvfb WxH [ARG...]: a fresh X server on a free display, with no window
# manager, given the further arguments; skips the test when the tools are
# missing or Xvfb does not start.
start_xvfb() {
    for tool in Xvfb xdotool import convert compare; do
        command -v $tool >/dev/null || skip "$tool is not installed (apt-get install xvfb xdotool imagemagick)"
    done
    size=$1
    shift
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset "$@" 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    wait_for test -s "$work/display" || skip "Xvfb did not start: $(cat "$work/xvfb.log")"
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
}
