#!/usr/bin/env bash
# The real program in a real X server, driven by mouse and keyboard: input clicks, the lit
# conductors, the count, the diagram and the reset flash.
# Usage: behaviour_test.sh path/to/citac
source "$(dirname "$0")/x_session.sh"
citac=$1

e2e_start_x wm
e2e_start_app "$citac"
e2e_activate


# Takes screenshots until the pixels given as for e2e_expect_pixels are all there.
expect_on_screen() {
    e2e_expect_on_screen 10 "$@" || fail "screen did not show: $*"
}

expect_on_screen "60,178=$background" "75,321=$background"
e2e_shot "$E2E_TMP/count0.png"

echo "-- click 1 by mouse: the input wire is lit and column 1 of the diagram appears"
e2e_click_input
# x,y=colour          what lies there
expect_on_screen \
    "60,178=$red" `# input wire overlay Image21, its third row` \
    "49,240=$red" `# input riser overlay Image261` \
    "73,328=$black" `# rising edge of in, column 1` \
    "80,321=$black" `# in high in column 1` \
    "80,385=$black" `# a low in column 1` \
    "200,178=$background" `# a's clock wire still idle`

echo "-- click 2 by keyboard (Space): the net of a is lit, the input wire idle again"
xdotool key space
expect_on_screen \
    "60,178=$background" "60,176=$green" \
    "200,178=$red" `# clock wire of a, Image23` \
    "160,98=$red" `# display line of a, Image263` \
    "185,120=$red" `# riser of a, Image34` \
    "160,194=$green" `# inverted output of stage 1 goes idle`
e2e_shot "$E2E_TMP/count1.png"
[[ $(compare -metric AE -extract 12x24+48+64 "$E2E_TMP/count0.png" "$E2E_TMP/count1.png" null: 2>&1) != 0 ]] ||
    fail "the count did not change"

echo "-- clicks 3 and 4 by keyboard (Return, keypad Enter): b is lit, a idle"
xdotool key Return
expect_on_screen "60,178=$red"
xdotool key KP_Enter
expect_on_screen "60,178=$background" "200,178=$background" "336,178=$red" "321,100=$red"

echo "-- reset: everything back at once, the reset line lit, then dark"
e2e_click_reset
expect_on_screen "200,242=$red" `# reset bus overlay` "113,230=$red" `# riser of stage 1` \
    "336,178=$background" "160,194=$red" "80,321=$background"
expect_on_screen "200,242=$background" "200,240=$green"
e2e_shot "$E2E_TMP/after_reset.png"
[[ $(compare -metric AE -extract 12x24+48+64 "$E2E_TMP/count0.png" "$E2E_TMP/after_reset.png" null: 2>&1) == 0 ]] ||
    fail "the count does not read as at start"

kill "$APP_PID"
echo PASS
