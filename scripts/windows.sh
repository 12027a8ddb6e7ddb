#!/usr/bin/env bash
# Builds the Windows program into build-windows/: citac.exe (one file, no DLL beside it) and
# citac.msi (the installer), both with Debian's mingw-w64 and wixl. Then starts it under Wine.
# Usage: scripts/windows.sh [build]   (build: only builds)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh windows
out=$PWD/build-windows
# The program's icon is the desktop's, drawn by its icon writer.
cmake -S . -B "$out/icons" -G Ninja -DBUILD_TESTING=OFF >/dev/null
cmake --build "$out/icons" --target citac_package_files >/dev/null
cmake -S src/windows -B "$out/cmake" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw_w64.cmake" \
    -DCITAC_OUTPUT_DIR="$out" -DCITAC_ICONS_DIR="$out/icons/packaging/icons" \
    ${CITAC_WINDOWS_OPTIONS:-} >/dev/null
cmake --build "$out/cmake"
if [[ "${1:-run}" == build ]]; then
    exit 0
fi
exec wine "$out/citac.exe"
