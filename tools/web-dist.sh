#!/bin/sh
# web-dist.sh: the browser build as a bundle that any static web host serves as
# it is: a folder and a .tar.gz of it. The folder holds what the web build put
# into its build folder for the page (index.html, the program marrowby.js and
# marrowby.wasm, its data marrowby.data, and whatever else the build places
# there for the page to load), and beside each file of 1 KiB or more that gzip
# makes at least a tenth smaller, its precompressed copy FILE.gz. What CMake
# keeps there for itself stays out: its cache, makefiles and scripts,
# CMakeFiles, and each folder that holds a subdirectory's build (one with a
# cmake_install.cmake in it); so do the loose font and picture files that the
# build copies beside every program, which the page has in marrowby.data.
#   tools/web-dist.sh [BUILD-WEB [OUT]]     (default build-web and build-dist)
# writes OUT/marrowby-VERSION-web/ and OUT/marrowby-VERSION-web.tar.gz, with
# VERSION the project's version that BUILD-WEB was configured with.
set -eu
cd "$(dirname "$0")/.."
web=${1:-build-web}
out=${2:-build-dist}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$web/CMakeCache.txt" 2>/dev/null || true)
if [ -z "$version" ] || [ ! -f "$web/index.html" ]; then
    echo "web-dist.sh: no browser build in $web (./build.sh web-dist makes one)" >&2
    exit 1
fi
name=marrowby-$version-web
site=$out/$name
rm -rf "$site" "$site.tar.gz"
mkdir -p "$site"

for entry in "$web"/*; do
    case $(basename "$entry") in
    CMakeFiles | CMakeCache.txt | Makefile | build.ninja | cmake_install.cmake | CTestTestfile.cmake | \
        install_manifest*.txt | compile_commands.json | CPack*.cmake | *.FNT | *.TVX) continue ;;
    esac
    [ -d "$entry" ] && [ -n "$(find "$entry" -name cmake_install.cmake -print -quit)" ] && continue
    cp -R "$entry" "$site/"
done

chmod -R a-x,a+rX,u+w "$site"   # plain files to a host: the linker leaves marrowby.wasm executable
find "$site" -type f ! -name '*.gz' -size +1023c | while read -r file; do
    gzip -9nc "$file" >"$file.gz"
    [ $(($(wc -c <"$file.gz") * 10)) -le $(($(wc -c <"$file") * 9)) ] || rm "$file.gz"
done

tar -C "$out" --sort=name --owner=0 --group=0 --numeric-owner -cf - "$name" | gzip -9n >"$site.tar.gz"
echo "web-dist.sh: $site/ ($(find "$site" -type f | wc -l) files, $(du -sb "$site" | cut -f1) bytes)" \
    "and $site.tar.gz ($(wc -c <"$site.tar.gz") bytes)"
