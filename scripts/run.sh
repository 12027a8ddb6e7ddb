#!/usr/bin/env bash
# One command from a fresh clone to a running window: installs what is missing, builds, starts.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/bootstrap.sh run
scripts/build.sh
exec build/citac
