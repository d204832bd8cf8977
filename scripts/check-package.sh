#!/usr/bin/env bash
# Checks what Brimlow installs and the Debian package made of it, for a built tree:
#
#   scripts/check-package.sh BUILD_DIR
#
# installs into a scratch prefix and validates the desktop entry and the AppStream
# metainfo there; builds the package with cpack; unpacks it (dpkg -x), runs the
# unpacked programs' --version and looks for the desktop entry, the icons, the
# manual pages and the translation where they belong; renders every manual page.
set -euo pipefail
build=$(realpath "$1")
scratch=$(mktemp -d /tmp/brimlow-package-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no project version in $build/CMakeCache.txt"
id=org.brimlow.Brimlow

# Desktop entry and metainfo as installed (any prefix).
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
desktop-file-validate "$scratch/prefix/share/applications/$id.desktop"
appstreamcli validate --no-net "$scratch/prefix/share/metainfo/$id.metainfo.xml"
grep -qx 'Exec=brimlow %f' "$scratch/prefix/share/applications/$id.desktop" ||
  fail "the desktop entry does not hand a folder to brimlow"

# The package.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/package" >/dev/null
deb="$scratch/package/brimlow_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "cpack made no $(basename "$deb")"
# subversion by name, the libraries as dpkg-shlibdeps found them (pugixml is
# linked in).
depends=$(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/([^)]*)//; s/^ *//; s/ *$//')
for need in subversion libqt6widgets6 libstdc++6; do
  grep -qx "$need" <<<"$depends" || fail "Depends lacks $need: $(dpkg-deb -f "$deb" Depends)"
done
if dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '^\./usr/' | grep -vx '\./'; then
  fail "the package puts files outside /usr"
fi

root="$scratch/root"
dpkg -x "$deb" "$root"
for program in brimlow brimlow-cli filecomparer; do
  [ -x "$root/usr/bin/$program" ] || fail "usr/bin/$program is missing"
  out=$("$root/usr/bin/$program" --version)
  [ "$out" = "$program $version" ] || fail "$program --version says \"$out\""
  "$root/usr/bin/$program" --help | grep -qi "^usage: $program" || fail "$program --help"
done
expected=(
  "usr/share/applications/$id.desktop"
  "usr/share/metainfo/$id.metainfo.xml"
  usr/share/icons/hicolor/scalable/apps/brimlow.svg
  usr/share/brimlow/locale/de.po
)
for size in 16 22 24 32 48 64 128 256; do
  expected+=("usr/share/icons/hicolor/${size}x$size/apps/brimlow.png")
done
for page in brimlow brimlow-cli filecomparer; do
  expected+=("usr/share/man/man1/$page.1.gz")
done
for file in "${expected[@]}"; do
  [ -s "$root/$file" ] || fail "$file is missing from the package"
done
desktop-file-validate "$root/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"

# Each PNG has the size its folder names (width and height from the IHDR chunk).
for size in 16 22 24 32 48 64 128 256; do
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 \
    "$root/usr/share/icons/hicolor/${size}x$size/apps/brimlow.png")
  [ "$w $h" = "$size $size" ] || fail "the ${size}x$size icon is ${w}x$h"
done

# Every manual page renders, without a warning, and names its program.
for page in brimlow brimlow-cli filecomparer; do
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" \
    2>"$scratch/man-errors")
  [ ! -s "$scratch/man-errors" ] || fail "man $page: $(cat "$scratch/man-errors")"
  grep -q "^NAME" <<<"$text" && grep -q "$page" <<<"$text" || fail "man $page renders no page"
done
echo "check-package: $(basename "$deb") is complete"
