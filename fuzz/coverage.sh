#!/bin/sh
# coverage.sh: line and branch coverage of the readers of outside input on corpora.
# Usage: fuzz/coverage.sh <clang build with coverage flags> [corpus root...]
# Each corpus root holds <target>/ directories (default: fuzz/corpus).
set -eu
build=$1
shift
[ $# -gt 0 ] || set -- "$(dirname "$0")/corpus"
src=$(cd "$(dirname "$0")/.." && pwd)
targets=$(sed -n 's/^set(FUZZ_TARGETS \(.*\))$/\1/p' "$src/fuzz/targets.cmake")
out=$(mktemp -d)
objects=""
for t in $targets; do
    if [ ! -x "$build/tests/fuzz_replay_$t" ]; then
        echo "coverage.sh: no $build/tests/fuzz_replay_$t (built without the tools or SDL?); left out" >&2
        continue
    fi
    dirs=""
    for root in "$@"; do [ -d "$root/$t" ] && dirs="$dirs $root/$t"; done
    LLVM_PROFILE_FILE="$out/$t.profraw" "$build/tests/fuzz_replay_$t" $dirs >/dev/null
    objects="$objects -object $build/tests/fuzz_replay_$t"
done
llvm-profdata-14 merge -o "$out/all.profdata" "$out"/*.profraw
# shellcheck disable=SC2086
llvm-cov-14 report ${objects# -object } -instr-profile="$out/all.profdata" -show-functions -Xdemangler=c++filt \
    "$src/lib/picture/picture.cpp" "$src/lib/text/font.cpp" "$src/editor/store.cpp" \
    "$src/lib/text/text.cpp" "$src/lib/text/input.cpp" "$src/lib/machine/files.cpp" \
    "$src/tools/convert/png.cpp" "$src/tools/convert/palettes.cpp" "$src/tools/convert/fonts.cpp" \
    "$src/tools/convert/main.cpp" "$src/tools/convert/args.cpp" "$src/editor/start.cpp" \
    "$src/platform/sdl/keys.cpp" "$src/platform/sdl/events.cpp" >"$out/report"
cat "$out/report"
# The readers and their helpers alone (the files also hold decoding and writing).
awk '/pic_(load|unpack)|fnt_load|ed_read|unpack_|seek_record|load_record|load_packed|read_tables|build_path|load_named|set_name|load_special|file_length/ {
        n = NF; r += $(n-8); rm += $(n-7); l += $(n-5); lm += $(n-4); b += $(n-2); bm += $(n-1) }
     END { printf "readers: regions %d/%d, lines %d/%d, branches %d/%d covered\n", r-rm, r, l-lm, l, b-bm, b }' "$out/report"
rm -rf "$out"
