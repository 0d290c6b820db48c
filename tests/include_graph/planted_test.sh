#!/bin/sh
# planted_test.sh SOURCE_DIR: tools/include-graph passes the tree as it is, and
# fails, naming the fault, on a copy of it with one fault planted: an include
# that points up, a loop between folders, a folder of sources without a floor,
# an include that names no one file, a program that reaches the PC.
set -u
src=$1
graph="$src/tools/include-graph"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

if ! out=$(python3 "$graph" "$src"); then
    echo "FAIL: the tree as it is does not pass:"; echo "$out" | grep -E '^(BAD|LOOP|NO FLOOR|UNRESOLVED)'
    failed=1
fi

# Copies the sources into a fresh tree, runs `plant` there (a shell command in
# that tree), and expects the check to fail with a line starting with `expect`.
planted() {
    name=$1 plant=$2 expect=$3
    tree="$work/$name"
    mkdir -p "$tree"
    for d in "$src"/*/; do  # every top folder but the build trees
        [ -f "$d/CMakeCache.txt" ] || cp -R "$d" "$tree/"
    done
    (cd "$tree" && sh -c "$plant")
    if out=$(python3 "$graph" "$tree"); then
        echo "FAIL: $name: the check passed"
        failed=1
    elif ! echo "$out" | grep -qF "$expect"; then
        echo "FAIL: $name: no line \"$expect\" in:"; echo "$out" | grep -vF ' -> '
        failed=1
    else
        echo "ok: $name: $(echo "$out" | grep -F "$expect" | head -1)"
    fi
}

planted "backend includes the editor" 'echo "#include \"start.h\"" >>platform/web/keys.cpp' \
    "BAD platform/web -> editor: points up"
planted "library includes a backend" 'echo "#include \"headless.h\"" >>lib/screen/draw.cpp' \
    "BAD lib/screen -> platform/headless: points up"
planted "loop between folders" 'echo "#include \"input/keyboard.h\"" >>lib/screen/draw.cpp' \
    "LOOP lib/input -> lib/screen -> lib/input"
planted "editor includes a backend" 'echo "#include \"sdl.h\"" >>editor/start.cpp' \
    "BAD editor -> platform/sdl: the editor includes a backend"
planted "folder without a floor" 'mkdir -p tools/newtool && echo "#include \"tovrenk.h\"" >tools/newtool/main.cpp' \
    "NO FLOOR tools/newtool"
planted "include of no one file" 'echo "#include \"no_such_header.h\"" >>editor/start.cpp' \
    "UNRESOLVED editor/start.cpp"
planted "program reaches the PC" 'echo "#include \"machine/pc.h\"" >>programs/sdl_main.cpp' \
    "BAD programs -> lib/machine: program reaches the PC"
exit $failed
