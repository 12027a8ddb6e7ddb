#!/usr/bin/env bash
# One command from a fresh clone to green tests: installs what is missing, builds, runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh test
scripts/build.sh
ctest --test-dir build --output-on-failure --timeout 600
