#!/usr/bin/env bash
# The real program in a real X server under rough handling: a thousand rapid clicks, resets and
# clicks at random, the window shrunk to almost nothing and back, and closed while the reset line
# is lit.
# Usage: stress_test.sh path/to/citac
source "$(dirname "$0")/x_session.sh"
citac=$1

alive() {
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended: $(cat "$E2E_TMP/app.err")"
}

# Prints, as for e2e_expect_pixels, what the screen shows $1 clicks after start or reset once the
# reset line is dark: the lit conductors of in, a, b, c, d, and the diagram's last column.
expected_state() {
    local clicks=$1
    local outputs=$(((clicks / 2) % 16)) column=$((clicks % 32))
    lit() { (($1)) && echo "$red" || echo "$background"; }
    # x,y=red while the level is 1, else background   what lies there
    echo "60,178=$(lit $((clicks % 2)))"        # input wire overlay Image21, its third row
    echo "200,178=$(lit $((outputs & 1)))"      # clock wire of stage 2, net a (Image23)
    echo "336,178=$(lit $((outputs >> 1 & 1)))" # clock wire of stage 3, net b (Image26)
    echo "472,178=$(lit $((outputs >> 2 & 1)))" # clock wire of stage 4, net c (Image28)
    echo "570,154=$(lit $((outputs >> 3 & 1)))" # output wire of stage 4, net d (Image31)
    echo "200,242=$background"                  # reset bus overlay Image287
    # Lane L's level piece in column k: left edge 56 + 16k, 17 wide, three rows of ink from
    # y = 336 + 48L (low) or 320 + 48L (high). The middle of the column belongs to it alone.
    local lane level x=$((64 + 16 * column))
    for lane in 0 1 2 3 4; do
        level=$((column >> lane & 1))
        echo "$x,$((level ? 321 + 48 * lane : 337 + 48 * lane))=$black"
    done
    if ((column < 31)); then
        x=$((x + 16))
        for lane in 0 1 2 3 4; do
            echo "$x,$((321 + 48 * lane))=$background"
            echo "$x,$((337 + 48 * lane))=$background"
        done
    fi
}

# Clicks the reset button until a screenshot catches the reset line lit: on a busy machine a
# screenshot can take longer than the flash lasts.
reset_until_lit_seen() {
    local attempt
    for attempt in 1 2 3 4 5; do
        e2e_click_reset
        e2e_expect_on_screen 2 "200,242=$red" "113,230=$red" 2>/dev/null && return 0
        echo "   (attempt $attempt: the flash was over before a screenshot showed it)"
    done
    return 1
}

reset_line_dark() {
    e2e_screen_shows "200,242=$background"
}

expect_state() {
    local items
    mapfile -t items < <(expected_state "$1")
    e2e_expect_on_screen "${2:-20}" "${items[@]}" ||
        fail "the screen does not show the state of click $1 since reset"
}

# The window manager replays every press it has intercepted for click-to-focus, and presses that
# follow each other within a millisecond or two can get lost on the way. Clicks are counted
# exactly only without it, so the clicking comes first and the window manager after.
e2e_start_x
e2e_start_app "$citac"
expect_state 0 10

echo "-- 1000 rapid clicks on the input button: the state of click 1000 (outputs 0100, column 8)"
started=$(e2e_now_ms)
e2e_click_input --repeat 1000 --delay 1
expect_state 1000 30
echo "   1000 clicks sent and shown in $(($(e2e_now_ms) - started)) ms"
alive

echo "-- resets and input clicks at random: the state since the last reset"
# A fixed pseudo-random sequence, one reset in five events: 9 resets, 13 clicks after the last.
clicks=1000 resets=0 seed=6
for ((event = 0; event < 40; event++)); do
    seed=$(((seed * 1103515245 + 12345) % 2147483648))
    if (((seed >> 16) % 5 == 0)); then
        e2e_click_reset
        clicks=0 resets=$((resets + 1))
    else
        e2e_click_input
        clicks=$((clicks + 1))
    fi
done
((resets >= 3 && clicks > 0)) ||
    fail "the sequence has $resets resets and $clicks clicks after the last"
echo "   $resets resets; $clicks clicks since the last"
expect_state "$clicks"
alive

echo "-- the window shrunk to 50x50: scroll bars appear, and go again at the old size"
e2e_start_wm
e2e_activate
# The program fits its client area to the frame once the frame is known; wait until it has.
settled() {
    local before
    before=$(xdotool getwindowgeometry --shell "$APP_WINDOW")
    sleep 0.3
    [[ $(xdotool getwindowgeometry --shell "$APP_WINDOW") == "$before" ]]
}
wait_until 10 settled || fail "the window kept changing its size"
eval "$(xdotool getwindowgeometry --shell "$APP_WINDOW")"
width=$WIDTH height=$HEIGHT
((width > 609 && height > 545)) || fail "client area ${width}x${height} before the shrink"
xdotool windowsize "$APP_WINDOW" 50 50
small() {
    eval "$(xdotool getwindowgeometry --shell "$APP_WINDOW")"
    ((WIDTH < 100 && HEIGHT < 100))
}
wait_until 10 small || fail "the window stayed ${WIDTH}x${HEIGHT}"
alive
shot="$E2E_TMP/small.png"
# The drawing's own top-left corner is plain background; scroll bars bring arrows and bevels.
bars() {
    e2e_shot "$shot"
    (($(e2e_colour_count "$shot" "14x$((HEIGHT - 20))+$((WIDTH - 14))+0") > 2)) &&
        (($(e2e_colour_count "$shot" "$((WIDTH - 20))x14+0+$((HEIGHT - 14))") > 2))
}
wait_until 10 bars || fail "no scroll bars in the ${WIDTH}x${HEIGHT} window"

xdotool windowsize "$APP_WINDOW" "$width" "$height"
restored() {
    eval "$(xdotool getwindowgeometry --shell "$APP_WINDOW")"
    ((WIDTH == width && HEIGHT == height))
}
wait_until 10 restored || fail "the window came back as ${WIDTH}x${HEIGHT}, not ${width}x${height}"
alive
# Right of and below the drawing there is only background once the bars are gone.
no_bars() {
    e2e_shot "$shot"
    (($(e2e_colour_count "$shot" "$((width - 609))x${height}+609+0") == 1)) &&
        (($(e2e_colour_count "$shot" "${width}x$((height - 545))+0+545") == 1))
}
wait_until 10 no_bars || fail "scroll bars or other marks left beside the drawing"
echo "-- the drawing is intact and the program still counts"
mapfile -t state < <(expected_state "$clicks")
# x,y=colour                                   what lies there
e2e_expect_on_screen 10 "${state[@]}" \
    "5,5=$background" `# window background` \
    "122,141=$white" `# white box of stage 1` \
    "89,136=$black" `# black frame of stage 1` \
    "75,160=$red" `# red J/K tie line of stage 1` \
    "56,300=$black" `# the diagram's axis Image42` \
    "300,336=$black" `# base line of lane in` ||
    fail "the drawing after the resize"
e2e_click_input
clicks=$((clicks + 1))
expect_state "$clicks"

echo "-- closed while the reset line is lit: the program ends at once with code 0"
# A reset click lights the line here...
reset_until_lit_seen || fail "the reset line did not light"
wait_until 5 reset_line_dark || fail "the reset line stayed lit"
# ...and the program is held while it gets the next one and the close command behind it, so
# that on a busy machine too the close comes well within the 500 ms of the flash it starts.
kill -STOP "$APP_PID"
e2e_click_reset
wmctrl -i -c "$APP_WINDOW"
# The window manager passes the close on as a message of its own; give it time to get there.
sleep 0.5
closing=$(e2e_now_ms)
kill -CONT "$APP_PID"
e2e_wait_exit 10
took=$(($(e2e_now_ms) - closing))
[[ $APP_EXIT == 0 ]] || fail "exit code $APP_EXIT after close during the flash"
((took < 2000)) || fail "the program took $took ms to end"
echo "   ended $took ms after it went on with the click and the close command"

echo "-- the X server goes away while the reset line is lit: the program says so and exits 1"
e2e_start_app "$citac"
e2e_activate
reset_until_lit_seen || fail "the reset line did not light"
kill "$E2E_X_PID"
e2e_wait_exit 10
[[ $APP_EXIT == 1 ]] || fail "exit code $APP_EXIT after the display went away"
e2e_told_display_lost || fail "unclear message: $(cat "$E2E_TMP/app.err")"
echo "   $(head -n 1 "$E2E_TMP/app.err")"
echo PASS
