#!/bin/sh
# check-style.sh: the checks of HACKING.md that a machine can make, over the
# tracked C and C++ files. Exits 1 and names the files when
#   - a file differs from what clang-format makes of it (.clang-format at the root),
#   - a .c or .cpp file declares something extern (rule 4),
#   - a host header is included where the layers do not allow it (rule 5).
# Runs from any directory. CLANG_FORMAT names another clang-format binary.
set -u
cd "$(dirname "$0")/.." || exit 2
CLANG_FORMAT=${CLANG_FORMAT:-clang-format}
export CLANG_FORMAT

if ! command -v "$CLANG_FORMAT" >/dev/null 2>&1; then
    echo "check-style: $CLANG_FORMAT not found" >&2
    exit 2
fi
case $("$CLANG_FORMAT" --version) in
*" version 14."*) ;;
*) echo "check-style: note: .clang-format is tuned for clang-format 14; $("$CLANG_FORMAT" --version)" >&2 ;;
esac

status=0
report() {  # report TITLE FINDINGS: prints them, if any, and fails the run
    [ -z "$2" ] && return
    echo "check-style: $1"
    echo "$2" | sed 's/^/  /'
    status=1
}

# Formatting: each file as clang-format would write it; four at a time.
found=$(git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' |
    xargs -0 -P4 -n16 sh -c 'for f; do "$CLANG_FORMAT" "$f" | cmp -s - "$f" || echo "$f"; done' sh | sort)
report "not formatted (clang-format -i FILE rewrites it):" "$found"

# Rule 4: globals are declared in their module's header. extern "C" on a
# function definition (a fuzzer's entry point) is not a declaration and passes.
found=$(git grep -nE '(^|[^[:alnum:]_])extern([^[:alnum:]_]|$)' -- '*.c' '*.cc' '*.cpp' |
    grep -vE '^[^:]+:[0-9]+:[[:space:]]*(//|/?\*)' |
    grep -vE 'extern "C"[^;]*\)[^;]*\{[[:space:]]*$')
report "extern in a source file (declare the global in its module's header):" "$found"

# Rule 5: where each kind of host header may be included.
#   window system (SDL, X11, Wayland): platform/, and the SDL backend's tests, benchmarks and fuzz target
#   POSIX and <filesystem>: above lib/machine and platform/ (the library, the editor,
#          the programs, the tools, support/) only in the machine's files and in
#          a tool's one file module, tools/<tool>/files.cpp
#   libpng, zlib: not in the library or the editor, which stay free of them
found=$(git grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<' -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' |
    awk '
    {
        file = $0; sub(/:.*/, "", file)
        header = $0; sub(/^[^<]*</, "", header); sub(/>.*/, "", header)
        top = (file ~ /^(lib|editor)\//)
        above = (file ~ /^(lib|editor|programs|tools|support)\//)
        if (header ~ /^(SDL|SDL2\/|X11\/|xcb\/|wayland-|GL\/|EGL\/)/) {
            if (file !~ /^(platform|tests\/sdl|bench\/sdl)\// && file !~ /^fuzz\/sdl_/) print
        } else if (header ~ /^(unistd|fcntl|dirent|signal|spawn|poll|termios|dlfcn|pthread)\.h$/ || header ~ /^sys\// ||
                   header == "filesystem") {
            if (above && file !~ /^lib\/machine\// && file !~ /^tools\/[^\/]+\/files\.cpp$/) print
        } else if (header ~ /^(png|zlib)\.h$/) {
            if (top) print
        }
    }')
report "host header above platform/ (HACKING.md, rule 5):" "$found"

exit $status
