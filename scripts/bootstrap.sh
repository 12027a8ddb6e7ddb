#!/usr/bin/env bash
# Installs the Debian packages the project needs, and only those that are missing.
# Usage: scripts/bootstrap.sh [run|web|windows|test]   (default: run; the tests need the web and
# the Windows packages too)
set -euo pipefail

build_packages=(cmake ninja-build g++ qt6-base-dev qt6-translations-l10n libstb-dev)
test_packages=(xvfb xdotool imagemagick x11-utils openbox wmctrl libbenchmark-dev libx11-dev
    desktop-file-utils appstream dpkg-dev file lintian man-db libxml2-utils librsvg2-bin
    dbus-daemon at-spi2-core python3-pyatspi orca speech-dispatcher speech-dispatcher-espeak-ng
    espeak-ng)
# The install test looks the icon up as a GTK desktop does.
test_packages+=(python3-gi gir1.2-gtk-3.0)
# The embedded face's cutter and its frozen glyphs (the targets window_face and caption_glyphs)
# read the installed DejaVu fonts with fonttools; the program itself needs no font installed.
test_packages+=(fonts-dejavu-core python3-fonttools)
# The Qt-free tests and the program run once more under Valgrind's memcheck.
test_packages+=(valgrind)
# The page: the compiler, the glyph rasteriser's header, the browsers its tests drive (WebKitGTK's
# needs an X server), Qt for the desktop's icon writer, which draws its icons, and zopfli, which
# packs the single file's wasm and first frame tighter than zlib.
web_packages=(cmake ninja-build emscripten libstb-dev chromium firefox-esr webkit2gtk-driver xvfb
    g++ qt6-base-dev zopfli)
# The core's tests' framework, for the desktop's tests and for the same tests built for Node.
web_packages+=(doctest-dev)
# The Windows program: the cross compiler, the installer's builder, Wine to run both, Qt for the
# desktop's icon writer, which draws its icon, and the core's tests' framework.
windows_packages=(cmake ninja-build g++-mingw-w64-x86-64-posix wixl python3-olefile wine wine64
    libstb-dev xvfb g++ qt6-base-dev doctest-dev)
# A machine may have its npm from elsewhere than Debian; only a missing one is installed.
command -v npm >/dev/null || web_packages+=(npm)

case "${1:-run}" in
web) packages=("${web_packages[@]}") ;;
windows) packages=("${windows_packages[@]}") ;;
test) packages=("${build_packages[@]}" "${test_packages[@]}" "${web_packages[@]}"
    "${windows_packages[@]}") ;;
*) packages=("${build_packages[@]}") ;;
esac

# The lists share packages; each is asked for and named once.
missing=()
declare -A listed=()
for package in "${packages[@]}"; do
    [[ -z ${listed[$package]:-} ]] || continue
    listed[$package]=1
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

install_line="apt-get install -y --no-install-recommends ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    as_root=(sudo)
else
    echo "bootstrap: missing Debian packages: ${missing[*]}" >&2
    echo "bootstrap: cannot install them without root; run as root:" >&2
    echo "    apt-get update && $install_line" >&2
    exit 1
fi

source "$(dirname "$0")/steps.sh"
export DEBIAN_FRONTEND=noninteractive
step "bootstrap: updating the package lists" "${as_root[@]}" apt-get update
# shellcheck disable=SC2086
step "bootstrap: installing ${missing[*]}" "${as_root[@]}" $install_line
