#!/usr/bin/env bash
# The real program under Valgrind's memcheck in a private X server, on a session bus of its own
# as on a desktop: it starts, takes clicks by mouse and key and a reset, and is closed by Alt+F4.
# Any error memcheck sees, a leak included, fails the test; only the reports of Qt's and the
# system's own code named in memcheck.supp are left out.
# Usage: memcheck_test.sh path/to/citac
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
citac=$(realpath "$1")

if [[ "${2:-}" != session ]]; then
    runtime=$(mktemp -d)
    chmod 700 "$runtime"
    status=0
    XDG_RUNTIME_DIR=$runtime dbus-run-session -- bash "$0" "$citac" session || status=$?
    rm -rf "$runtime"
    exit "$status"
fi

source "$here/x_session.sh"
e2e_start_x wm
log=$E2E_TMP/memcheck.log
# A child that libdbus forks to start a helper is not the program: it is left unwatched.
e2e_start_app valgrind --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,possible \
    --track-origins=yes --num-callers=40 --child-silent-after-fork=yes \
    --suppressions="$here/memcheck.supp" --log-file="$log" "$citac"
e2e_activate

expect_on_screen() {
    e2e_expect_on_screen 30 "$@" || fail "screen did not show: $*"
}

echo "-- three clicks, by mouse, Space and Enter: a is lit"
e2e_click_input
expect_on_screen "60,178=$red"
xdotool key space
expect_on_screen "60,178=$background" "200,178=$red"
xdotool key Return
expect_on_screen "60,178=$red" "200,178=$red"

echo "-- reset: the line is lit, then dark"
e2e_click_reset
expect_on_screen "200,242=$red" "200,178=$background"
expect_on_screen "200,242=$background"

echo "-- Alt+F4: the program ends, and memcheck says what it saw"
e2e_close_by_alt_f4
if [[ $APP_EXIT != 0 ]]; then
    cat "$log" >&2
    fail "exit code $APP_EXIT (memcheck's is 99)"
fi
grep -E "ERROR SUMMARY|suppressed:" "$log"
echo PASS
