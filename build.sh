#!/bin/sh
# build.sh: set up a Debian machine, build, and run the editor or the tests.
#   ./build.sh run [ICONSET]   build and open an icon set (a bundled sample by default);
#                              the words after run are the program's (--help, -- -NAME.ICO)
#   ./build.sh test            build and run every test
#   ./build.sh bench           build and run the benchmarks
# It builds into build/ beside itself from wherever it is started; a relative
# ICONSET, and the program's screenshots, are in the directory it was started from.
set -e
repo=$(cd "$(dirname "$0")" && pwd)

BUILD_PACKAGES="cmake g++ make pkg-config libpng-dev libsdl2-dev libgtest-dev libbenchmark-dev"
TEST_PACKAGES="xvfb xauth xdotool imagemagick pngcheck unifont xfonts-unifont netpbm gimp-data
    desktop-file-utils man-db groff-base"

need_packages() {
    missing=""
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
    done
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" = 0 ]; then
        echo "build.sh: installing$missing"
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null
    else
        echo "build.sh: please install these packages first:" >&2
        echo "  sudo apt-get install$missing" >&2
        exit 1
    fi
}

build() {
    dir="$repo/$1"; shift
    cmake -S "$repo" -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j"$(nproc)"
}

case "${1:-run}" in
run)
    need_packages $BUILD_PACKAGES
    build build
    [ $# -gt 0 ] && shift
    [ $# -gt 0 ] || set -- "$repo/samples/tango.ico"
    exec "$repo/build/marrowby" "$@"
    ;;
test)
    need_packages $BUILD_PACKAGES $TEST_PACKAGES
    build build -DTOVRENK_RANGECHECK=ON   # the tests check coordinates too
    cd "$repo/build" && ctest --output-on-failure -j"$(nproc)"
    ;;
bench)
    need_packages $BUILD_PACKAGES
    build build -DTOVRENK_RANGECHECK=OFF  # measure the drawing code as released
    "$repo/build/bench/bench"
    ;;
*)
    echo "usage: ./build.sh run [ICONSET] | test | bench" >&2
    exit 2
    ;;
esac
