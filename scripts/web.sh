#!/usr/bin/env bash
# Builds the page into build-web/: the folder site in build-web/site/ and the single file
# build-web/citac.html, which runs straight from disk. Then serves the site on 127.0.0.1.
# Usage: scripts/web.sh [build|checked]   (build: only builds; checked: only builds the page
# with Emscripten's memory checks and UBSan into build-web-checked/, for the tests; PORT sets
# the port, 8000 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh web
# Emscripten's tools need Debian's node modules, also when node on PATH is not Debian's own.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
mode=${1:-serve}
out=$PWD/build-web
checked=OFF
if [[ $mode == checked ]]; then
    out=$PWD/build-web-checked
    checked=ON
fi
# The page's icons are the desktop's, drawn by its icon writer.
icons=$PWD/build-web/icons
cmake -S . -B "$icons" -G Ninja -DBUILD_TESTING=OFF >/dev/null
cmake --build "$icons" --target citac_package_files >/dev/null
emcmake cmake -S src/web -B "$out/cmake" -G Ninja -DCITAC_SITE_DIR="$out/site" \
    -DCITAC_SINGLE_FILE="$out/citac.html" -DCITAC_ICONS_DIR="$icons/packaging/icons" \
    -DCITAC_CHECKED=$checked >/dev/null
cmake --build "$out/cmake"
if [[ $mode != serve ]]; then
    exit 0
fi
port=${PORT:-8000}
echo "Čítač in the browser: http://127.0.0.1:$port/   (one file: $out/citac.html)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out/site"
