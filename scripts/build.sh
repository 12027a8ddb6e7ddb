#!/usr/bin/env bash
# Configures and builds the program, its tests and benchmarks into build/. Arguments go to the
# configure step (e.g. -DCITAC_WERROR=ON).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DBUILD_TESTING=ON "$@" >/dev/null
cmake --build build
