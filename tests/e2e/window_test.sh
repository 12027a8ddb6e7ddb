#!/usr/bin/env bash
# The real program in a real X server: start-up, the window and its load-state drawing, shutdown.
# Usage: window_test.sh path/to/citac
source "$(dirname "$0")/x_session.sh"
citac=$1

echo "-- without a display the program says so and exits 1"
for display in "" ":987"; do
    code=0
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$citac" 2>"$E2E_TMP/err" || code=$?
    [[ $code -eq 1 ]] || fail "exit code $code without a display ('$display')"
    [[ $(wc -l <"$E2E_TMP/err") -eq 1 ]] || fail "expected one line on stderr, got: $(cat "$E2E_TMP/err")"
    grep -qi "display" "$E2E_TMP/err" || fail "unclear message: $(cat "$E2E_TMP/err")"
done

e2e_start_x wm

echo "-- the window opens with its caption and a large enough client area"
e2e_start_app "$citac"
[[ $(xdotool getwindowname "$APP_WINDOW") == "Čítač" ]] || fail "caption $(xdotool getwindowname "$APP_WINDOW")"
eval "$(xdotool getwindowgeometry --shell "$APP_WINDOW")"
((WIDTH >= 609 && HEIGHT >= 545)) || fail "client area ${WIDTH}x${HEIGHT}"

echo "-- the load-state drawing is on screen"
shot="$E2E_TMP/load.png"
# The first frame may still be on its way after the map.
wait_until 10 bash -c "source '$(dirname "$0")/x_session.sh'; APP_WINDOW=$APP_WINDOW; e2e_shot '$shot';
    [[ \$(e2e_pixels '$shot' 300,300) == 212,208,200 ]]" || fail "the background never appeared"
# x,y=r,g,b                    what lies there
e2e_expect_pixels "$shot" \
    "5,5=212,208,200" `# window background` \
    "60,176=0,128,0" `# idle input wire Image5` \
    "160,194=255,0,0" `# lit inverted-output stub Image22` \
    "122,141=255,255,255" `# white box of stage 1` \
    "89,136=0,0,0" `# black frame of stage 1` \
    "75,160=255,0,0" `# red J/K tie line of stage 1` \
    "56,300=0,0,0" `# the diagram's axis Image42` \
    "60,337=0,0,0" `# level piece of column 0, lane in` \
    "300,336=0,0,0" `# base line of lane in` \
    "300,338=212,208,200" `# no level piece beyond column 0` ||
    fail "load-state pixels"

echo "-- text was drawn in the label rectangles"
for rect in 75x13+16+48 12x24+48+64 12x24+120+16 20x13+144+100 18x24+40+312; do
    (($(e2e_colour_count "$shot" "$rect") > 1)) || fail "no text in $rect"
done

echo "-- a second copy runs beside the first"
first_pid=$APP_PID first_window=$APP_WINDOW
e2e_start_app "$citac" -style fusion -reverse --platform offscreen
[[ $APP_WINDOW != "$first_window" ]] || fail "the second copy has no window of its own"
second="$E2E_TMP/second.png"
wait_until 10 bash -c "source '$(dirname "$0")/x_session.sh'; APP_WINDOW=$APP_WINDOW; e2e_shot '$second';
    [[ \$(e2e_pixels '$second' 300,300) == 212,208,200 ]]" || fail "the second window stayed empty"
echo "-- arguments change nothing: both windows look alike"
[[ $(compare -metric AE "$shot" "$second" null: 2>&1) == 0 ]] || fail "the arguments changed the window"

echo "-- closing by the window manager (Alt+F4) ends the program with code 0"
e2e_activate
xdotool keydown Alt_L key F4 keyup Alt_L
e2e_wait_exit 10
[[ $APP_EXIT == 0 ]] || fail "exit code $APP_EXIT after Alt+F4"

APP_PID=$first_pid APP_WINDOW=$first_window
echo "-- closing by the close command ends the first copy with code 0"
wmctrl -i -c "$APP_WINDOW"
e2e_wait_exit 10
[[ $APP_EXIT == 0 ]] || fail "exit code $APP_EXIT after close"
echo PASS
