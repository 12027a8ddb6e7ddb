#!/usr/bin/env bash
# Remakes docs/screenshot.png: the real program in a private X server after eleven clicks on the
# input button (five counted pulses, the input high).
# Usage: scripts/screenshot.sh [path/to/citac]   (default: builds build/citac first)
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $# -eq 0 ]]; then
    scripts/bootstrap.sh test
    scripts/build.sh
    citac=build/citac
else
    citac=$1
fi
source tests/e2e/x_session.sh

clicks=11
input_wire=60,178 # a pixel of the input wire's live overlay: red while the input is 1

e2e_start_x # no window manager: the shot is the client area alone
e2e_start_app "$citac"
shot=$E2E_TMP/shot.png
input_is() {
    e2e_shot "$shot"
    if [[ $1 == 1 ]]; then
        [[ $(e2e_pixels "$shot" $input_wire) == "$red" ]]
    else
        [[ $(e2e_pixels "$shot" $input_wire) != "$red" ]]
    fi
}
wait_until 10 input_is 0 || fail "the window never showed its drawing"
# One click at a time, each waited for, so that none is lost or taken for a double click.
for ((click = 1; click <= clicks; ++click)); do
    e2e_click_input
    wait_until 10 input_is $((click % 2)) || fail "click $click did not toggle the input"
done
# The pointer leaves the window so that no button is drawn as hovered.
xdotool mousemove 1270 1010
previous=$E2E_TMP/previous.png
steady() {
    cp "$shot" "$previous"
    e2e_shot "$shot"
    [[ $(compare -metric AE "$previous" "$shot" null: 2>&1) == 0 ]]
}
wait_until 10 steady || fail "the window did not settle"
mkdir -p docs
convert "$shot" -strip docs/screenshot.png
echo "wrote docs/screenshot.png"
