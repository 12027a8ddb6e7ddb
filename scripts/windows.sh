#!/usr/bin/env bash
# Builds the Windows program into build-windows/: citac.exe (one file, no DLL beside it) and
# citac.msi (the installer), both with Debian's mingw-w64 and wixl. Then starts it under Wine.
# Usage: scripts/windows.sh [build|tests]   (build: only builds; tests: builds the core's tests
# for Wine into build-windows/core-tests instead; CITAC_WINDOWS_OPTIONS adds CMake options)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh windows
out=$PWD/build-windows
if [[ "${1:-run}" == tests ]]; then
    # The core's own tests as Windows programs: ctest --test-dir build-windows/core-tests runs
    # them under Wine, in a WINEPREFIX of that build's own.
    cmake -S src/windows -B "$out/core-tests" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw_w64.cmake" -DCITAC_CORE_TESTS=ON \
        -DCITAC_WINE="$(command -v wine)" ${CITAC_WINDOWS_OPTIONS:-} >/dev/null
    cmake --build "$out/core-tests"
    exit 0
fi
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
