#!/usr/bin/env bash
# The real program on a screen of the given size under a window manager: the whole window,
# frame and title bar included, lies on the screen, its buttons and its close button work, and
# where the stored place fits the window is there.
# Usage: small_screen_test.sh path/to/citac WIDTHxHEIGHT
source "$(dirname "$0")/x_session.sh"
citac=$1
screen_width=${2%x*} screen_height=${2#*x}

# The stored frame: place and size.
stored_x=109 stored_y=91 stored_width=639 stored_height=584

E2E_SCREEN="${2}x24" e2e_start_x wm
e2e_start_app "$citac"

# Sets the frame's place and size (frame_x, frame_y, frame_width, frame_height) and the client
# area's (client_x, client_y, client_width, client_height) from the X server.
read_geometry() {
    local info extents left right top bottom
    info=$(xwininfo -id "$APP_WINDOW") || return 1
    client_x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
    client_y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
    client_width=$(awk '/^ *Width:/ {print $NF}' <<<"$info")
    client_height=$(awk '/^ *Height:/ {print $NF}' <<<"$info")
    extents=$(xprop -id "$APP_WINDOW" _NET_FRAME_EXTENTS) || return 1
    [[ $extents == *=* ]] || return 1
    IFS=', ' read -r left right top bottom <<<"${extents#*= }"
    frame_x=$((client_x - left)) frame_y=$((client_y - top))
    frame_width=$((client_width + left + right)) frame_height=$((client_height + top + bottom))
}

frame_on_screen() {
    read_geometry && ((frame_x >= 0 && frame_y >= 0 &&
        frame_x + frame_width <= screen_width && frame_y + frame_height <= screen_height))
}

describe() {
    echo "frame ${frame_width}x${frame_height}+${frame_x}+${frame_y} on ${screen_width}x${screen_height}"
}

echo "-- the whole frame lies on the ${screen_width}x${screen_height} screen"
# The window is fitted once its frame is known, shortly after it is mapped.
wait_until 10 frame_on_screen || fail "off screen: $(read_geometry; describe)"
# Give a late move the time to show itself.
sleep 0.5
frame_on_screen || fail "moved off screen: $(describe)"
echo "   $(describe)"

echo "-- each side keeps its stored place and size where they fit, and moves just enough where not"
# stored place, stored size, screen size, place, size
for axis in "$stored_x $stored_width $screen_width $frame_x $frame_width" \
    "$stored_y $stored_height $screen_height $frame_y $frame_height"; do
    read -r at extent room place size <<<"$axis"
    if ((extent <= room)); then
        ((size == extent)) || fail "shrunk although it fits: $(describe)"
        if ((at + extent <= room)); then
            ((place == at)) || fail "moved although it fits: $(describe)"
        else
            ((place + size == room)) || fail "moved more than needed: $(describe)"
        fi
    else
        ((place == 0 && size == room)) || fail "not cut to the screen: $(describe)"
    fi
done

echo "-- the input button is reachable: a click lights the input wire"
e2e_activate
# The buttons' middles in the drawing, which starts at the client area's corner.
xdotool mousemove $((client_x + 52)) $((client_y + 268)) click 1
# x,y=colour                         what lies there
e2e_expect_on_screen 10 "60,178=255,0,0" `# the input wire's overlay Image21` ||
    fail "the input button did not react"

echo "-- the reset button is reachable: a click flashes the reset line"
xdotool mousemove $((client_x + 117)) $((client_y + 268)) click 1
e2e_expect_on_screen 10 "200,242=255,0,0" `# the reset bus overlay` ||
    fail "the reset button did not react"

echo "-- the title bar's close button is reachable: a click ends the program with code 0"
# The window manager's close button is the last in the title bar, at its right end.
xdotool mousemove $((frame_x + frame_width - 10)) $((frame_y + 10)) click 1
e2e_wait_exit 10
[[ $APP_EXIT == 0 ]] || fail "exit code $APP_EXIT after the close button"
echo PASS
