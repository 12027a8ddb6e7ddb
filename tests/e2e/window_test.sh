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
e2e_expect_titles "$APP_WINDOW"
eval "$(xdotool getwindowgeometry --shell "$APP_WINDOW")"
((WIDTH >= 609 && HEIGHT >= 545)) || fail "client area ${WIDTH}x${HEIGHT}"

echo "-- in every locale, UTF-8 or not, both titles are Čítač"
first_pid=$APP_PID
locales=(unset C C.UTF-8)
# Czech where the machine has it (a missing locale's character map is ASCII).
[[ $(LC_ALL=cs_CZ.UTF-8 locale charmap 2>/dev/null) == UTF-8 ]] && locales+=(cs_CZ.UTF-8)
for locale in "${locales[@]}"; do
    settings=()
    [[ $locale == unset ]] || settings=(LANG="$locale")
    e2e_start_app env -u LC_ALL -u LC_CTYPE -u LC_MESSAGES -u LANG -u LANGUAGE "${settings[@]}" "$citac"
    e2e_expect_titles "$APP_WINDOW"
    kill "$APP_PID"
    e2e_wait_exit 10
done
APP_PID=$first_pid
APP_WINDOW=$(app_window)

echo "-- the load-state drawing is on screen"
shot="$E2E_TMP/load.png"
# The first frame may still be on its way after the map.
background_shown() {
    e2e_shot "$1" && [[ $(e2e_pixels "$1" 300,300) == "$background" ]]
}
wait_until 10 background_shown "$shot" || fail "the background never appeared"
# x,y=colour                   what lies there
e2e_expect_pixels "$shot" \
    "5,5=$background" `# window background` \
    "60,176=$green" `# idle input wire Image5` \
    "160,194=$red" `# lit inverted-output stub Image22` \
    "122,141=$white" `# white box of stage 1` \
    "89,136=$black" `# black frame of stage 1` \
    "75,160=$red" `# red J/K tie line of stage 1` \
    "56,300=$black" `# the diagram's axis Image42` \
    "60,337=$black" `# level piece of column 0, lane in` \
    "300,336=$black" `# base line of lane in` \
    "300,338=$background" `# no level piece beyond column 0` ||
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
wait_until 10 background_shown "$second" || fail "the second window stayed empty"
echo "-- arguments change nothing: both windows look alike"
[[ $(compare -metric AE "$shot" "$second" null: 2>&1) == 0 ]] || fail "the arguments changed the window"

echo "-- closing by the window manager (Alt+F4) ends the program with code 0"
e2e_close_by_alt_f4
[[ $APP_EXIT == 0 ]] || fail "exit code $APP_EXIT after Alt+F4"

APP_PID=$first_pid APP_WINDOW=$first_window
echo "-- closing by the close command ends the first copy with code 0"
wmctrl -i -c "$APP_WINDOW"
e2e_wait_exit 10
[[ $APP_EXIT == 0 ]] || fail "exit code $APP_EXIT after close"
echo PASS
