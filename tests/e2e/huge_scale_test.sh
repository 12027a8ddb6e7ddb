#!/usr/bin/env bash
# The real program at scale factors far beyond any display's: it shows its window, never
# larger than the screen and painted, and ends normally when closed.
# Usage: huge_scale_test.sh path/to/citac
source "$(dirname "$0")/x_session.sh"
citac=$1

e2e_start_x wm
screen_width=1280 screen_height=1024

# setting, device pixels per logical pixel (rounded up)
for row in "QT_SCALE_FACTOR=200 200" "QT_FONT_DPI=20000 209" "QT_FONT_DPI=10000 105"; do
    read -r setting ratio <<<"$row"
    echo "-- $setting: the window shows"
    # A drawing or window buffer made for the whole window at these factors would take
    # gigabytes; under this limit on the program's address space its allocation fails at once
    # instead of filling the machine.
    e2e_start_app bash -c 'ulimit -v 2000000 && exec env "$1" "$2"' - "$setting" "$citac"
    eval "$(xdotool getwindowgeometry --shell "$APP_WINDOW")"
    echo "   client area ${WIDTH}x${HEIGHT}"
    # Qt gives the screen's size in whole logical pixels, so the window may be larger by part of
    # one.
    ((WIDTH < screen_width + ratio && HEIGHT < screen_height + ratio)) ||
        fail "$setting: a client area of ${WIDTH}x${HEIGHT} on a ${screen_width}x${screen_height} screen"
    # All the window can show at such a factor is the drawing's top left corner, in the window
    # colour: it is painted, not left black.
    e2e_expect_on_screen 10 "0,0=212,208,200" `# the window colour` ||
        fail "$setting: the window was not painted"

    echo "-- $setting: closing ends the program with code 0 and nothing on stderr"
    wmctrl -i -c "$APP_WINDOW"
    e2e_wait_exit 10
    [[ $APP_EXIT == 0 ]] || fail "$setting: exit code $APP_EXIT: $(cat "$E2E_TMP/app.err")"
    [[ ! -s $E2E_TMP/app.err ]] || fail "$setting: $(cat "$E2E_TMP/app.err")"
done
echo PASS
