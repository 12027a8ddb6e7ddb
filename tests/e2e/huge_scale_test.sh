#!/usr/bin/env bash
# The real program at scale factors far beyond any display's: it shows its window, never
# larger than the screen and painted, and ends normally when closed. Factors no display has, or
# no number at all, are ignored or refused in one line, never left hanging without a window.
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
echo "-- the window at the usual scale, to hold the ignored settings against"
e2e_start_app "$citac"
eval "$(xdotool getwindowgeometry --shell "$APP_WINDOW")"
usual="${WIDTH}x${HEIGHT}"
wmctrl -i -c "$APP_WINDOW"
e2e_wait_exit 10

# Factors that are no positive finite number are ignored, as Qt ignores one that is no number at
# all; those below 1 are raised to 1 (small_scale_test.sh shows the window whole there); finite
# ones that make one pixel larger than the screen end the program with one line. None may leave
# it running without a window.
# setting                      outcome   words the line has
for row in \
    "QT_SCALE_FACTOR=0             ignored" \
    "QT_SCALE_FACTOR=-0            ignored" \
    "QT_SCALE_FACTOR=-1            ignored" \
    "QT_SCALE_FACTOR=abc           ignored" \
    "QT_SCALE_FACTOR=nan           ignored" \
    "QT_SCALE_FACTOR=inf           ignored" \
    "QT_SCREEN_SCALE_FACTORS=inf   ignored" \
    "QT_SCREEN_SCALE_FACTORS=0     ignored" \
    "QT_SCALE_FACTOR=1e308         refused  larger than the screen" \
    "QT_FONT_DPI=1000000000        refused  larger than the screen" \
    "QT_SCREEN_SCALE_FACTORS=1e9   refused  larger than the screen" \
    "QT_SCALE_FACTOR=1e-9          raised" \
    "QT_SCALE_FACTOR=0.002         raised"; do
    read -r setting outcome words <<<"$row"
    if [[ $outcome != refused ]]; then
        echo "-- $setting is $outcome: the window shows at the usual size"
        e2e_start_app env "$setting" "$citac"
        eval "$(xdotool getwindowgeometry --shell "$APP_WINDOW")"
        [[ ${WIDTH}x$HEIGHT == "$usual" ]] || fail "$setting: a client area of ${WIDTH}x$HEIGHT, usually $usual"
        e2e_expect_on_screen 10 "5,5=$background" "89,136=$black" `# window colour, stage 1's frame` ||
            fail "$setting: the drawing is not on screen"
        wmctrl -i -c "$APP_WINDOW"
        e2e_wait_exit 10
        [[ $APP_EXIT == 0 && ! -s $E2E_TMP/app.err ]] ||
            fail "$setting: exit code $APP_EXIT, stderr: $(cat "$E2E_TMP/app.err")"
    else
        echo "-- $setting ends the program with code 1 and one line: ...$words..."
        env "$setting" "$citac" >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" &
        APP_PID=$!
        E2E_PIDS+=("$APP_PID")
        e2e_wait_exit 20
        [[ $APP_EXIT == 1 ]] || fail "$setting: exit code $APP_EXIT"
        if [[ $(wc -l <"$E2E_TMP/app.err") != 1 ]] ||
            ! grep -q "^citac: cannot show the window: .*$words" "$E2E_TMP/app.err"; then
            fail "$setting: stderr: $(cat "$E2E_TMP/app.err")"
        fi
    fi
done
echo PASS
