#!/usr/bin/env bash
# Starts (start) or stops (stop) the one wineserver of $WINEPREFIX that a build's tests share;
# the first start makes the prefix.
set -euo pipefail
: "${WINEPREFIX:?}"
case "${1:-}" in
start)
    mkdir -p "$WINEPREFIX"
    # Persistent: it stays up between the tests, which then start in a fraction of a second.
    # Neither it nor the services the prefix starts keep the test's output open, else ctest
    # would wait for them.
    wineserver -p </dev/null >/dev/null 2>&1
    wineboot -i </dev/null >/dev/null 2>&1
    ;;
stop)
    wineserver -k || true
    ;;
*)
    echo "usage: wine_server.sh start|stop" >&2
    exit 2
    ;;
esac
