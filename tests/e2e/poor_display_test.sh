#!/usr/bin/env bash
# Displays the window cannot be shown on: a platform without a screen ends the program with one
# line and exit code 1; a display of 256 colours is named in one line, not in a warning per paint.
# Usage: poor_display_test.sh path/to/citac
source "$(dirname "$0")/x_session.sh"
citac=$1

echo "-- a framebuffer platform without a framebuffer: one line, exit code 1"
# The device named does not exist, so no real framebuffer is ever drawn on.
code=0
env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=linuxfb:fb=/nonexistent/fb0 \
    QT_QPA_FB_DISABLE_INPUT=1 "$citac" 2>"$E2E_TMP/err" || code=$?
[[ $code -eq 1 ]] || fail "exit code $code without a screen: $(cat "$E2E_TMP/err")"
[[ $(wc -l <"$E2E_TMP/err") -eq 1 ]] || fail "expected one line on stderr, got: $(cat "$E2E_TMP/err")"
grep -q "^citac: cannot open the display: .*no screen" "$E2E_TMP/err" ||
    fail "unclear message: $(cat "$E2E_TMP/err")"

echo "-- a display of 256 colours: one line on stderr, however much is painted"
E2E_SCREEN=1024x768x8 e2e_start_x wm
e2e_start_app "$citac"
e2e_activate
for _ in 1 2 3 4 5 6; do
    xdotool key space
    sleep 0.1
done
xdotool mousemove --window "$APP_WINDOW" 117 268 click 1
# The reset's flash ends on a timer tick, with one more paint.
sleep 1
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended: $(cat "$E2E_TMP/app.err")"
wmctrl -i -c "$APP_WINDOW"
e2e_wait_exit 10
[[ $APP_EXIT == 0 ]] || fail "exit code $APP_EXIT"
[[ $(wc -l <"$E2E_TMP/app.err") -eq 1 ]] ||
    fail "expected one line on stderr, got $(wc -l <"$E2E_TMP/app.err"): $(head -n 5 "$E2E_TMP/app.err")"
grep -q "^citac: the display cannot show the drawing" "$E2E_TMP/app.err" ||
    fail "unclear message: $(cat "$E2E_TMP/app.err")"
echo PASS
