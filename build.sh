#!/bin/sh
# build.sh: set up a Debian machine, build, and run the editor or the tests.
#   ./build.sh run [ICONSET]   build and open an icon set (a bundled sample by default);
#                              the words after run are the program's (--help, -- -NAME.ICO)
#   ./build.sh test            build and run every test
#   ./build.sh bench           build and run the benchmarks
#   ./build.sh web [PORT]      build the browser version into build-web/ and serve it
#                              at http://127.0.0.1:8000/ (or PORT)
#   ./build.sh web-test        build the browser version and test it in headless Chromium
#   ./build.sh fuzz [SECONDS]  build the fuzz targets with clang and run each on its corpus (30 s)
#   ./build.sh package         build the release and make its Debian package in build-dist/
#   ./build.sh web-dist        build the browser version and make its bundle for a static
#                              web host in build-dist/ (a folder and a .tar.gz)
# It builds into build/ beside itself from wherever it is started; a relative
# ICONSET, and the program's screenshots, are in the directory it was started from.
set -e
repo=$(cd "$(dirname "$0")" && pwd)

BUILD_PACKAGES="cmake g++ make pkg-config libpng-dev libsdl2-dev libx11-dev libxext-dev libgtest-dev libbenchmark-dev"
FUZZ_PACKAGES="clang libclang-rt-14-dev llvm-14"
WEB_PACKAGES="emscripten nodejs python3"
WEB_TEST_PACKAGES="chromium-headless-shell"
TEST_PACKAGES="xvfb xauth xdotool imagemagick pngcheck unifont xfonts-unifont netpbm gimp-data
    desktop-file-utils man-db groff-base clang-format git"
# The release: CPack's DEB generator finds the libraries the binaries link with
# dpkg-shlibdeps (dpkg-dev) and file; the package test checks it with lintian
# and the AppStream metadata with appstreamcli.
PACKAGE_PACKAGES="dpkg-dev file"
TEST_PACKAGES="$TEST_PACKAGES $PACKAGE_PACKAGES lintian appstream"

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

# Debian's emscripten: its JavaScript optimiser finds acorn only through
# NODE_PATH, and the program is emitted as .js (the .html shell's minifier
# fails here), loaded by our own index.html.
build_web() {
    export NODE_PATH=/usr/share/nodejs
    emcmake cmake -S "$repo" -B "$repo/build-web" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$repo/build-web" -j"$(nproc)"
}

case "${1:-run}" in
run)
    need_packages $BUILD_PACKAGES
    build build
    [ $# -gt 0 ] && shift
    if [ $# -eq 0 ]; then
        # A copy of the sample in the build folder, made once and kept across
        # runs, so that Ctrl+S never writes over the committed file.
        [ -e "$repo/build/tango.ico" ] || cp "$repo/samples/tango.ico" "$repo/build/tango.ico"
        set -- "$repo/build/tango.ico"
    fi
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
fuzz)
    need_packages $BUILD_PACKAGES $FUZZ_PACKAGES
    CC=clang CXX=clang++ build build-fuzz -DMARROWBY_FUZZ=ON -DMARROWBY_SDL=OFF -DMARROWBY_TESTS=OFF \
        -DMARROWBY_BENCH=OFF -DMARROWBY_TOOLS=OFF
    "$repo/fuzz/run-short.sh" "$repo/build-fuzz" "${2:-30}"
    ;;
web)
    need_packages $WEB_PACKAGES
    build_web
    port="${2:-8000}"
    echo "build.sh: Marrowby is at http://127.0.0.1:$port/ (Ctrl+C stops the server)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$repo/build-web"
    ;;
web-test)
    need_packages $BUILD_PACKAGES $WEB_PACKAGES $WEB_TEST_PACKAGES
    build build -DTOVRENK_RANGECHECK=ON   # web_replay: the same journeys through the headless PC
    build_web
    "$repo/tools/web-dist.sh" "$repo/build-web" "$repo/build-dist"   # for tests/web/dist.test.js
    node --test "$repo/tests/web/"
    ;;
package)
    # Release flags with all of Debian's hardening (dpkg-buildflags); package/finish.cmake strips the programs.
    need_packages $BUILD_PACKAGES $PACKAGE_PACKAGES
    flags() { (cd "$repo" && DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1"); }
    build build-package -DCMAKE_BUILD_TYPE=Release -DMARROWBY_TESTS=OFF -DMARROWBY_BENCH=OFF \
        -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" -DCMAKE_C_FLAGS="$(flags CPPFLAGS) $(flags CFLAGS)" \
        -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)"
    cpack --config "$repo/build-package/CPackConfig.cmake" -B "$repo/build-dist"
    rm -rf "$repo/build-dist/_CPack_Packages"
    ;;
web-dist)
    need_packages $WEB_PACKAGES
    build_web
    "$repo/tools/web-dist.sh" "$repo/build-web" "$repo/build-dist"
    ;;
*)
    echo "usage: ./build.sh run [ICONSET] | test | bench | web [PORT] | web-test | fuzz [SECONDS] | package | web-dist" >&2
    exit 2
    ;;
esac
