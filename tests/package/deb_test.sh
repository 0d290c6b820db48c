#!/bin/sh
# deb_test.sh CMAKE CPACK BUILD SOURCE VERSION: the Debian package that CPack
# makes of the build, checked without installing it.
#
# The package is made into a temporary folder; `cmake --install` of the same
# build into a temporary DESTDIR (prefix /usr) is what it must hold. Then:
#   - dpkg-deb --info: its name, the version, this machine's architecture, and
#     a Depends line naming the package of each library the binaries link;
#   - dpkg-deb --contents: the files and links of the install tree, the
#     manual pages compressed, the programs executable;
#   - dpkg-deb -x into a temporary folder: each file as installed (a manual
#     page once unpacked, a program stripped), the program's link and its
#     data beside it, and the extracted marrowby --version and
#     marrowby-convert --version run there;
#   - the changelog and the AppStream metadata of the same version, the
#     desktop entry it launches with that entry's icon at each hicolor size
#     (software centres show 64 pixels and up), the copyright file in
#     Debian's machine-readable form with a licence text for each licence it
#     names and files that exist;
#   - dpkg installs it into a root of its own (its own package database, not
#     the machine's) and removes it again, leaving nothing behind;
#   - lintian reports no error; appstreamcli validate (offline) passes.
# Exits 77 (skipped) only when a tool it needs is not installed.
set -u
cmake=$1
cpack=$2
build=$3
source=$4
version=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

for tool in dpkg-deb dpkg-shlibdeps file lintian appstreamcli readelf; do
    command -v $tool >/dev/null ||
        { echo "SKIP: $tool is not installed (apt-get install dpkg-dev file lintian appstream binutils)" >&2; exit 77; }
done

"$cpack" --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/log" 2>&1 || fail "cpack: $(cat "$work/log")"
deb=$(ls "$work"/pkg/*.deb)
[ "$(basename "$deb")" = "marrowby_${version}_$(dpkg --print-architecture).deb" ] || fail "the package is $(basename "$deb")"
DESTDIR=$work/root "$cmake" --install "$build" --prefix /usr >"$work/log" 2>&1 || fail "cmake --install: $(cat "$work/log")"
echo "the package: $(wc -c <"$deb") bytes"

# ---- the control fields ----------------------------------------------------------------
dpkg-deb --info "$deb" >"$work/info" || fail "dpkg-deb --info failed"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = marrowby ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), not $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
depends=$(field Depends)
echo "Depends: $depends"
# The package that holds each library a binary names (NEEDED), found where the loader finds it.
for binary in "$work/root/usr/lib/marrowby/marrowby" "$work/root/usr/bin/marrowby-convert"; do
    for soname in $(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
        path=$(ldd "$binary" | awk -v so="$soname" '$1 == so { print $3 }')
        owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "/usr$path" 2>/dev/null || dpkg -S "${path#/usr}" 2>/dev/null)
        owner=${owner%%:*}
        [ -n "$owner" ] || fail "no package holds $soname ($path)"
        echo ", $depends," | grep -q ", $owner[ ,]" || fail "$(basename "$binary") links $soname of $owner, which Depends does not name"
    done
done

# ---- the contents: the install tree, pages compressed -------------------------------------
dpkg-deb --contents "$deb" >"$work/contents" || fail "dpkg-deb --contents failed"
awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $6 }' "$work/contents" | sort >"$work/packed"
(cd "$work/root" && find . ! -type d | sed 's|^\./||; s|^\(usr/share/man/.*\.[1-9]\)$|\1.gz|' | sort) >"$work/installed"
diff "$work/installed" "$work/packed" >"$work/diff" || fail "the package is not the install tree (< installed, > packed): $(cat "$work/diff")"
for program in usr/lib/marrowby/marrowby usr/bin/marrowby-convert; do
    grep -q "^-rwxr-xr-x .* \./$program\$" "$work/contents" || fail "$program is not an executable file in the package"
done

dpkg-deb -x "$deb" "$work/x" || fail "dpkg-deb -x failed"
x=$work/x/usr
[ "$(readlink "$x/bin/marrowby")" = "$(readlink "$work/root/usr/bin/marrowby")" ] || fail "bin/marrowby links to $(readlink "$x/bin/marrowby")"
(cd "$work/root" && find . -type f) | while read -r f; do
    case $f in
    ./usr/share/man/*) zcat "$work/x/$f.gz" | cmp -s - "$work/root/$f" || fail "$f.gz does not unpack to the page" ;;
    ./usr/lib/marrowby/marrowby | ./usr/bin/marrowby-convert)
        file -b "$work/x/$f" | grep -q ', stripped' || fail "$f is not stripped: $(file -b "$work/x/$f")" ;;
    *) cmp -s "$work/x/$f" "$work/root/$f" || fail "$f differs from the install tree's" ;;
    esac
done || exit 1

# ---- the extracted programs, run where they lie, with their data beside them ----------------
for data in "$source"/data/*.FNT "$source"/data/*.TVX; do
    [ -f "$(dirname "$(readlink -f "$x/bin/marrowby")")/$(basename "$data")" ] || fail "no $(basename "$data") beside the program"
done
got=$(env -u DISPLAY -u WAYLAND_DISPLAY "$x/bin/marrowby" --version 2>&1)
[ "$got" = "marrowby $version" ] || fail "the extracted marrowby --version says '$got'"
got=$("$x/bin/marrowby-convert" --version 2>&1)
[ "$got" = "marrowby-convert $version" ] || fail "the extracted marrowby-convert --version says '$got'"

# ---- the changelog, the copyright file, the AppStream metadata ------------------------------
doc=$x/share/doc/marrowby
[ "$(zcat "$doc/changelog.gz" | head -1)" = "marrowby ($version) unstable; urgency=medium" ] ||
    fail "the changelog begins '$(zcat "$doc/changelog.gz" | head -1)'"
copyright=$doc/copyright
[ "$(head -1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fail "the copyright file is not in the machine-readable format"
for licence in $(sed -n 's/^License: //p' "$copyright" | sort -u); do
    grep -A1 "^License: $licence\$" "$copyright" | grep -q '^ ' || fail "the copyright file has no text for licence $licence"
done
sed -n 's/^Files: //p' "$copyright" | tr ' ' '\n' | while read -r pattern; do
    (cd "$source" && ls $pattern) >/dev/null 2>&1 || fail "the copyright file names $pattern, which is not in the source"
done || exit 1

metainfo=$(ls "$x"/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$metainfo" >"$work/appstream" 2>&1 || fail "appstreamcli validate: $(cat "$work/appstream")"
echo "appstreamcli validate --no-net: $(tail -1 "$work/appstream")"
[ "$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -1)" = "$version" ] ||
    fail "the newest release in the AppStream metadata is not $version"
launchable=$(sed -n 's/.*<launchable type="desktop-id">\(.*\)<\/launchable>.*/\1/p' "$metainfo")
[ -f "$x/share/applications/$launchable" ] || fail "the metadata launches $launchable, which is not in the package"
icon_name=$(sed -n 's/^Icon=//p' "$x/share/applications/$launchable")
for size in 16 32 48 64 128 256; do
    got=$(file -b "$x/share/icons/hicolor/${size}x$size/apps/$icon_name.png" | cut -d, -f1,2)
    [ "$got" = "PNG image data, $size x $size" ] || fail "the $size-pixel icon $icon_name.png in the package is '$got'"
done
for shot in $(sed -n 's/.*<image[^>]*>.*\/\([^/]*\)<\/image>.*/\1/p' "$metainfo"); do
    [ -f "$source/docs/$shot" ] || fail "the screenshot $shot is not in docs/"
done

# ---- dpkg installs it into a root of its own and removes it without a trace ----------------
# (--root keeps the machine's own package database out of it; the dependencies
# are not there, so they are let be; not being root is no matter there.)
dpkg_root=$work/dpkg-root
mkdir -p "$dpkg_root/var/lib/dpkg/updates" "$dpkg_root/var/lib/dpkg/info"
touch "$dpkg_root/var/lib/dpkg/status" "$dpkg_root/var/lib/dpkg/available"
dpkg --root="$dpkg_root" --force-not-root --force-depends --force-script-chrootless -i "$deb" >"$work/log" 2>&1 ||
    fail "dpkg -i into its own root: $(cat "$work/log")"
[ -x "$dpkg_root/usr/lib/marrowby/marrowby" ] || fail "dpkg -i installed no usr/lib/marrowby/marrowby"
dpkg --root="$dpkg_root" --force-not-root -r marrowby >"$work/log" 2>&1 || fail "dpkg -r: $(cat "$work/log")"
[ ! -e "$dpkg_root/usr" ] || fail "dpkg -r left $(find "$dpkg_root/usr" | head -5)"

lintian --fail-on error "$deb" >"$work/lintian" 2>&1
status=$?
grep -v '^running with root privileges' "$work/lintian"
[ $status -eq 0 ] || fail "lintian reports errors (status $status)"
echo "the package holds the install tree and passes lintian"
