#!/usr/bin/env bash
# The real program at scale factors below 1: they are raised to 1, as the drawing is made of
# whole device pixels, so the window shows at its usual size, whole on the screen, and both
# buttons and the bottom right corner of the drawing are reachable.
# Usage: small_scale_test.sh path/to/citac
source "$(dirname "$0")/x_session.sh"
citac=$1

e2e_start_x wm
screen_width=1280 screen_height=1024

usual_size() {
    e2e_start_app "$citac"
    eval "$(xdotool getwindowgeometry --shell "$APP_WINDOW")"
    echo "${WIDTH}x$HEIGHT"
    wmctrl -i -c "$APP_WINDOW"
    e2e_wait_exit 10
}
usual=$(usual_size)
for setting in QT_SCALE_FACTOR=0.125 QT_SCALE_FACTOR=0.5 QT_SCALE_FACTOR=0.99 \
    QT_SCREEN_SCALE_FACTORS=0.125 QT_SCREEN_SCALE_FACTORS=0.5 QT_SCREEN_SCALE_FACTORS=0.99 \
    "QT_SCREEN_SCALE_FACTORS=screen=0.5"; do
    echo "-- $setting: the window at its usual size, whole on the screen"
    e2e_start_app env "$setting" "$citac"
    eval "$(xdotool getwindowgeometry --shell "$APP_WINDOW")"
    [[ ${WIDTH}x$HEIGHT == "$usual" ]] || fail "$setting: a client area of ${WIDTH}x$HEIGHT, usually $usual"
    ((X >= 0 && Y >= 0 && X + WIDTH <= screen_width && Y + HEIGHT <= screen_height)) ||
        fail "$setting: the client area ${WIDTH}x$HEIGHT at $X,$Y is not all on the screen"
    # x,y=colour                         what lies there
    e2e_expect_on_screen 10 "5,5=$background" `# the window colour` \
        "604,540=$background" `# the drawing's bottom right corner` ||
        fail "$setting: the drawing is not all painted"

    echo "-- $setting: both buttons react to a click"
    e2e_activate
    e2e_click_input
    e2e_expect_on_screen 10 "60,178=$red" `# the input wire's overlay Image21` ||
        fail "$setting: the input button did not react"
    e2e_click_reset
    e2e_expect_on_screen 10 "200,242=$red" `# the reset bus overlay` ||
        fail "$setting: the reset button did not react"
    wmctrl -i -c "$APP_WINDOW"
    e2e_wait_exit 10
    [[ $APP_EXIT == 0 && ! -s $E2E_TMP/app.err ]] ||
        fail "$setting: exit code $APP_EXIT, stderr: $(cat "$E2E_TMP/app.err")"
done
echo PASS
