#!/usr/bin/env bash
# Displays the window cannot be shown on: a platform without a screen, a Wayland display without
# Qt's Wayland platform and an X server that never answers end the program with one line and
# exit code 1; a display of 256 colours is named in one line, not in a warning per paint.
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

echo "-- a Wayland display without Qt's Wayland platform and no X server: the line names qt6-wayland"
# As on a machine without the package, whatever this one has: a copy of the program whose qt.conf
# gives Qt a plugin folder with the X11 platform only.
mkdir -p "$E2E_TMP/bare/bin" "$E2E_TMP/bare/plugins/platforms" "$E2E_TMP/runtime"
chmod 700 "$E2E_TMP/runtime"
cp "$citac" "$E2E_TMP/bare/bin/citac"
platforms=$(qtpaths6 --query QT_INSTALL_PLUGINS)/platforms
ln -s "$platforms/libqxcb.so" "$E2E_TMP/bare/plugins/platforms/"
printf '[Paths]\nPlugins=%s\n' "$E2E_TMP/bare/plugins" >"$E2E_TMP/bare/bin/qt.conf"
python3 -c 'import socket, sys, time
s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.listen(1); time.sleep(60)' \
    "$E2E_TMP/runtime/wayland-test" &
E2E_PIDS+=($!)
wait_until 10 test -S "$E2E_TMP/runtime/wayland-test" || fail "the dummy Wayland socket is not there"
code=0
env -u DISPLAY XDG_RUNTIME_DIR="$E2E_TMP/runtime" WAYLAND_DISPLAY=wayland-test \
    "$E2E_TMP/bare/bin/citac" 2>"$E2E_TMP/err" || code=$?
[[ $code -eq 1 && $(wc -l <"$E2E_TMP/err") -eq 1 ]] ||
    fail "exit code $code, stderr: $(cat "$E2E_TMP/err")"
grep -q "^citac: cannot open the display: .*package qt6-wayland" "$E2E_TMP/err" ||
    fail "the package is not named: $(cat "$E2E_TMP/err")"

echo "-- an X server that takes the connection and never answers: one line after a few seconds"
# On a port the system chooses: display N is TCP port 6000 + N.
python3 -c 'import socket, time
s = socket.socket(); s.bind(("127.0.0.1", 0)); s.listen(5); print(s.getsockname()[1], flush=True)
held = []
while True: held.append(s.accept())' >"$E2E_TMP/port" &
E2E_PIDS+=($!)
wait_until 10 test -s "$E2E_TMP/port" || fail "the silent server did not start"
port=$(cat "$E2E_TMP/port")
code=0
started=$SECONDS
DISPLAY=127.0.0.1:$((port - 6000)) timeout 30 "$citac" 2>"$E2E_TMP/err" || code=$?
[[ $code -eq 1 && $(wc -l <"$E2E_TMP/err") -eq 1 ]] || fail "exit code $code, stderr: $(cat "$E2E_TMP/err")"
grep -q "^citac: cannot open the display: it did not answer within [0-9]* seconds$" "$E2E_TMP/err" ||
    fail "unclear message: $(cat "$E2E_TMP/err")"
echo "   ended after about $((SECONDS - started)) s"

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
