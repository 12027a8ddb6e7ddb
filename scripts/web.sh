#!/usr/bin/env bash
# Builds the page into build-web/: the folder site in build-web/site/ and the single file
# build-web/citac.html, which runs straight from disk. Then serves the site on 127.0.0.1.
# Usage: scripts/web.sh [build|tests]   (build: only builds; tests: builds the core's tests for
# node into build-web/tests instead; PORT sets the port, 8000 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh web
# Emscripten's tools need Debian's node modules, also when node on PATH is not Debian's own.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
out=$PWD/build-web
if [[ "${1:-serve}" == tests ]]; then
    # The core's own tests for node, in a build of their own: ctest --test-dir build-web/tests
    # runs them. Node is named here, as emcmake would add an option for threads that node 20
    # refuses and the tests do not need.
    emcmake cmake -S src/web -B "$out/tests" -G Ninja -DCITAC_CORE_TESTS=ON \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" >/dev/null
    cmake --build "$out/tests"
    exit 0
fi
# The page's icons are the desktop's, drawn by its icon writer.
cmake -S . -B "$out/icons" -G Ninja -DBUILD_TESTING=OFF >/dev/null
cmake --build "$out/icons" --target citac_package_files >/dev/null
emcmake cmake -S src/web -B "$out/cmake" -G Ninja -DCITAC_SITE_DIR="$out/site" \
    -DCITAC_SINGLE_FILE="$out/citac.html" -DCITAC_ICONS_DIR="$out/icons/packaging/icons" >/dev/null
cmake --build "$out/cmake"
if [[ "${1:-serve}" == build ]]; then
    exit 0
fi
port=${PORT:-8000}
echo "Čítač in the browser: http://127.0.0.1:$port/   (one file: $out/citac.html)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out/site"
