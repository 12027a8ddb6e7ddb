#!/usr/bin/env bash
# Builds the page into build-web/: the folder site in build-web/site/ and the single file
# build-web/citac.html, which runs straight from disk. Then serves the site on 127.0.0.1.
# Usage: scripts/web.sh [build]   (build: only builds; PORT sets the port, 8000 by default)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh web
# Emscripten's tools need Debian's node modules, also when node on PATH is not Debian's own.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
out=$PWD/build-web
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
