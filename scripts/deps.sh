#!/usr/bin/env bash
# Installs the Debian packages Brimlow needs to build, run and test, where missing.
set -euo pipefail

# clang and its runtime build the fuzz targets; a fault test holds a working
# copy's database with sqlite3. librsvg2-bin renders the icon's PNG sizes;
# dpkg-dev (dpkg-shlibdeps) works out the package's dependencies; the package
# check validates with desktop-file-utils and appstream and renders the manual
# pages with man-db; qt6-translations-l10n translates Qt's own dialog texts.
# The sign-in tests start svnserve and Apache (mod_dav_svn, a certificate made
# with openssl, htpasswd); QtKeychain keeps remembered passwords in the desktop
# keyring. The test command checks the source format with clang-format.
packages=(g++ cmake ninja-build pkg-config subversion libpugixml-dev
          googletest libgtest-dev libgmock-dev qt6-base-dev libdtl-dev fonts-dejavu-core
          clang libclang-rt-14-dev sqlite3 libbenchmark-dev
          librsvg2-bin dpkg-dev desktop-file-utils appstream man-db qt6-translations-l10n
          qtkeychain-qt6-dev apache2 libapache2-mod-svn apache2-utils openssl
          clang-format)
# The benchmarks time programs with GNU time and start the window under Xvfb
# with a window manager, waiting for it with xdotool.
packages+=(time bc xvfb openbox xdotool)
# cpack's Debian generator needs file; the format check lists files with git.
packages+=(file git)
# xgettext and msgcmp extract the marked texts and check the translations.
packages+=(gettext)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
