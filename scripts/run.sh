#!/usr/bin/env bash
# One command from a fresh clone to a running window: installs what is missing, builds the
# program alone (no tests, so Qt Test is not needed), starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/steps.sh
scripts/bootstrap.sh run
step "configuring build/" cmake -S . -B build -G Ninja -DBUILD_TESTING=OFF
step "building build/citac" cmake --build build --target citac
exec build/citac
