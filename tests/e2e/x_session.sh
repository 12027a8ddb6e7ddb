# Shared helpers for the end-to-end tests: a private X server, the real program in it, clicks on
# its buttons and pixel reads from screenshots. Source it; every process it starts is killed by
# PID on exit. E2E_DISPLAY (e.g. :57) pins the display number; by default Xvfb picks a free one.

set -euo pipefail

E2E_PIDS=()
E2E_TMP=$(mktemp -d)

e2e_cleanup() {
    local pid
    for pid in "${E2E_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${E2E_PIDS[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$E2E_TMP"
}
trap e2e_cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The colours of the drawing, as e2e_pixels prints them.
red=255,0,0 green=0,128,0 black=0,0,0 white=255,255,255 background=212,208,200

# Polls a command or shell function (with its arguments) until it succeeds, for at most $1
# seconds.
wait_until() {
    local timeout=$1
    shift
    local deadline=$((SECONDS + timeout))
    until "$@"; do
        ((SECONDS < deadline)) || return 1
        sleep 0.05
    done
}

# Starts Xvfb on a free display and, with "wm", a window manager that gives windows a frame.
# The screen is E2E_SCREEN (width x height x depth), 1280x1024x24 unless set.
e2e_start_x() {
    local screen=(-screen 0 "${E2E_SCREEN:-1280x1024x24}" -nolisten tcp)
    if [[ -n "${E2E_DISPLAY:-}" ]]; then
        Xvfb "$E2E_DISPLAY" "${screen[@]}" 2>"$E2E_TMP/xvfb.log" &
        E2E_X_PID=$!
        E2E_PIDS+=($!)
        export DISPLAY=$E2E_DISPLAY
        wait_until 20 x_answers || fail "Xvfb did not start on $E2E_DISPLAY: $(cat "$E2E_TMP/xvfb.log")"
    else
        local fifo="$E2E_TMP/displayfd"
        rm -f "$fifo"
        mkfifo "$fifo"
        Xvfb -displayfd 3 "${screen[@]}" 3>"$fifo" 2>"$E2E_TMP/xvfb.log" &
        E2E_X_PID=$!
        E2E_PIDS+=($!)
        local display
        read -r -t 20 display <"$fifo" || fail "Xvfb did not start"
        export DISPLAY=":$display"
    fi
    if [[ "${1:-}" == wm ]]; then
        e2e_start_wm
    fi
}

x_answers() {
    kill -0 "$E2E_X_PID" 2>/dev/null || fail "Xvfb ended: $(cat "$E2E_TMP/xvfb.log")"
    xdpyinfo >/dev/null 2>&1
}

# Starts the window manager on the current display; windows already there get a frame too.
e2e_start_wm() {
    openbox --sm-disable >"$E2E_TMP/wm.log" 2>&1 &
    E2E_PIDS+=($!)
    wait_until 20 wmctrl -m >/dev/null 2>&1 || fail "the window manager did not start"
    # It names itself before it has taken over the windows already there; a window mapped in
    # between may never get a frame. The client list comes after that.
    wait_until 20 e2e_wm_ready || fail "the window manager did not finish starting"
}

e2e_wm_ready() {
    xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q '(WINDOW)'
}

# The program's window: by its process and its class, which are ASCII, so that finding it does not
# depend on how a locale encodes the title.
app_window() {
    xdotool search --all --onlyvisible --pid "$APP_PID" --classname '^citac$' 2>/dev/null | head -n 1
}

# The title of window $1 in property $2 (WM_NAME, _NET_WM_NAME), decoded from whatever encoding
# the property says it has (STRING, COMPOUND_TEXT, UTF8_STRING) by xprop in a UTF-8 locale.
e2e_title() {
    LC_ALL=C.UTF-8 xprop -id "$1" "$2" 2>/dev/null | sed -n 's/^[^=]* = "\(.*\)"$/\1/p'
}

# Fails unless both of the window's titles are Čítač.
e2e_expect_titles() {
    local property title
    for property in WM_NAME _NET_WM_NAME; do
        title=$(e2e_title "$1" "$property")
        [[ $title == "Čítač" ]] || fail "$property is '$title': $(xprop -id "$1" "$property")"
    done
}

app_window_mapped() {
    [[ -n "$(app_window)" ]]
}

# What is known about a program whose window did not come: its state, its windows, its errors.
app_diagnosis() {
    if kill -0 "$APP_PID" 2>/dev/null; then
        echo "running ($(ps -o stat= -p "$APP_PID"))"
    else
        echo "ended"
    fi
    local window
    for window in $(xdotool search --all --pid "$APP_PID" 2>/dev/null); do
        echo "window $window '$(xdotool getwindowname "$window" 2>/dev/null)':" \
            "$(xwininfo -id "$window" 2>/dev/null | grep -E 'Map State|geometry')"
    done
    cat "$E2E_TMP/app.err"
}

# Starts the program and waits until its window is mapped; sets APP_PID and APP_WINDOW.
e2e_start_app() {
    "$@" >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" &
    APP_PID=$!
    E2E_PIDS+=("$APP_PID")
    wait_until 30 app_window_mapped || fail "no window appeared: $(app_diagnosis)"
    APP_WINDOW=$(app_window)
}

app_ended() {
    ! kill -0 "$APP_PID" 2>/dev/null
}

# Waits for the program to end; sets APP_EXIT to its exit code.
e2e_wait_exit() {
    wait_until "$1" app_ended || fail "the program did not end"
    APP_EXIT=0
    wait "$APP_PID" || APP_EXIT=$?
}

# True once the window manager reports the program's window as the active one
# (_NET_ACTIVE_WINDOW).
app_window_active() {
    [[ $(xdotool getactivewindow 2>/dev/null) == "$APP_WINDOW" ]]
}

# Asks the window manager to activate the window, again every second on a busy machine, until
# it reports the window active.
activation_done() {
    app_window_active && return 0
    if ((SECONDS >= E2E_NEXT_ACTIVATE)); then
        xdotool windowactivate "$APP_WINDOW" 2>/dev/null || true
        E2E_NEXT_ACTIVATE=$((SECONDS + 1))
    fi
    return 1
}

# Gives the window the focus through the window manager and waits until it has it.
e2e_activate() {
    E2E_NEXT_ACTIVATE=0
    wait_until 20 activation_done || fail "the window did not become active"
}

# Closes the window by Alt+F4, which the window manager sends to the active window: each try
# first waits until the program's window is the active one. Sets APP_EXIT.
e2e_close_by_alt_f4() {
    local attempt
    for attempt in 1 2 3 4 5; do
        app_ended && break
        e2e_activate
        xdotool keydown Alt_L key F4 keyup Alt_L
        wait_until 3 app_ended && break
    done
    e2e_wait_exit 10
}

# Clicks with the pointer on the input button BitBtn1 at (40, 256) and on the reset button
# Button1 at (80, 256), both 25 high. Arguments go to xdotool's click (e.g. --repeat 5).
e2e_click_input() { xdotool mousemove --window "$APP_WINDOW" 52 268 click "$@" 1; }
e2e_click_reset() { xdotool mousemove --window "$APP_WINDOW" 117 268 click "$@" 1; }

# True when the program's standard error says that its display went away. Qt reports a broken
# connection in more than one wording, and Xlib in its own.
e2e_told_display_lost() {
    grep -qE "The X11 connection broke|XIO: +fatal IO error" "$E2E_TMP/app.err"
}

# Saves the window's client area as a PNG.
e2e_shot() {
    import -window "$APP_WINDOW" "$1"
}

# Prints "r,g,b" for each "x,y" given, read from the PNG $1.
e2e_pixels() {
    local shot=$1
    shift
    local format="" point channel
    for point in "$@"; do
        for channel in r g b; do
            format+="%[fx:round(255*p{$point}.$channel)]"
            [[ $channel == b ]] || format+=","
        done
        format+="\n"
    done
    convert "$shot" -format "$format" info:
}

# Checks each "x,y=r,g,b" against the PNG $1.
e2e_expect_pixels() {
    local shot=$1
    shift
    local points=() expected=() item
    for item in "$@"; do
        points+=("${item%%=*}")
        expected+=("${item#*=}")
    done
    mapfile -t actual < <(e2e_pixels "$shot" "${points[@]}")
    local i bad=0
    for i in "${!points[@]}"; do
        if [[ "${actual[$i]:-}" != "${expected[$i]}" ]]; then
            echo "pixel (${points[$i]}): expected ${expected[$i]}, got ${actual[$i]:-nothing}" >&2
            bad=1
        fi
    done
    return $bad
}

# The number of distinct colours in a rectangle "WxH+X+Y" of the PNG $1.
e2e_colour_count() {
    convert "$1" -crop "$2" +repage -format '%k' info:
}

e2e_screen_shows() {
    e2e_shot "$E2E_TMP/screen.png" && e2e_expect_pixels "$E2E_TMP/screen.png" "$@" 2>/dev/null
}

# Takes screenshots for at most $1 seconds until the pixels given as for e2e_expect_pixels are
# all there; otherwise lists those that differ in the last one and returns 1.
e2e_expect_on_screen() {
    local timeout=$1
    shift
    wait_until "$timeout" e2e_screen_shows "$@" && return 0
    e2e_expect_pixels "$E2E_TMP/screen.png" "$@" || true
    return 1
}

# The wall clock in milliseconds, for timing a step.
e2e_now_ms() {
    echo $(($(date +%s%N) / 1000000))
}
