#!/bin/sh
# run-short.sh: every fuzz target built in BUILD, for SECONDS on a copy of its
# seed corpus, JOBS at a time; fails naming each target that found something.
#   fuzz/run-short.sh BUILD [SECONDS] [JOBS]     (default 30 s, nproc jobs)
set -eu
build=$(cd "$1" && pwd)
seconds=${2:-30}
jobs=${3:-$(nproc)}
src=$(cd "$(dirname "$0")/.." && pwd)
out=$(mktemp -d)
# The targets' scratch files on a memory disk where there is one, so that the
# flushes of the writers' saves do not set the pace.
[ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
targets=$(sed -n 's/^set(FUZZ_TARGETS \(.*\))$/\1/p' "$src/fuzz/targets.cmake")
for t in $targets; do
    [ -x "$build/fuzz/fuzz_$t" ] && echo "$t"
done | xargs -P "$jobs" -I{} sh -c '
    t={}; d='"$out"'/$t; mkdir -p "$d/corpus" "$d/art"
    if "'"$build"'/fuzz/fuzz_$t" "$d/corpus" "'"$src"'/fuzz/corpus/$t" -max_total_time='"$seconds"' \
        -close_fd_mask=3 -artifact_prefix="$d/art/" -print_final_stats=1 >"$d/log" 2>&1; then
        echo "fuzz $t: $(grep -o "stat::number_of_executed_units: *[0-9]*" "$d/log" | grep -o "[0-9]*$") runs, nothing found"
    else
        echo "fuzz $t: FOUND something; the input is under $d/art"; tail -40 "$d/log"; touch "$d/found"
    fi'
found=$(ls "$out"/*/found 2>/dev/null | wc -l)
ran=$(ls -d "$out"/*/ 2>/dev/null | wc -l)
[ "$found" -eq 0 ] && rm -rf "$out"
echo "fuzz: $((ran - found)) passed, $found failed"
[ "$found" -eq 0 ]
