# Shared helpers for the end-to-end tests: a private X server, the real program in it, and
# pixel reads from screenshots. Source it; every process it starts is killed by PID on exit.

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

# Polls a command until it succeeds, for at most $1 seconds.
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
    local fifo="$E2E_TMP/displayfd"
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1280x1024x24}" -nolisten tcp 3>"$fifo" 2>"$E2E_TMP/xvfb.log" &
    E2E_X_PID=$!
    E2E_PIDS+=($!)
    local display
    read -r -t 20 display <"$fifo" || fail "Xvfb did not start"
    export DISPLAY=":$display"
    if [[ "${1:-}" == wm ]]; then
        e2e_start_wm
    fi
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

app_window() {
    xdotool search --all --onlyvisible --pid "$APP_PID" --name '^Čítač$' 2>/dev/null | head -n 1
}

app_window_mapped() {
    [[ -n "$(app_window)" ]]
}

# Starts the program and waits until its window is mapped; sets APP_PID and APP_WINDOW.
e2e_start_app() {
    "$@" >"$E2E_TMP/app.out" 2>"$E2E_TMP/app.err" &
    APP_PID=$!
    E2E_PIDS+=("$APP_PID")
    wait_until 30 app_window_mapped || fail "no window appeared: $(cat "$E2E_TMP/app.err")"
    APP_WINDOW=$(app_window)
}

# Waits for the program to end; sets APP_EXIT to its exit code.
e2e_wait_exit() {
    wait_until "$1" bash -c "! kill -0 $APP_PID 2>/dev/null" || fail "the program did not end"
    APP_EXIT=0
    wait "$APP_PID" || APP_EXIT=$?
}

app_window_active() {
    [[ $(xdotool getactivewindow 2>/dev/null) == "$APP_WINDOW" ]]
}

# Gives the window the focus through the window manager and waits until it has it.
e2e_activate() {
    xdotool windowactivate "$APP_WINDOW" 2>/dev/null || true
    wait_until 10 app_window_active || fail "the window did not become active"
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
# all there; otherwise lists those that differ in the last one and fails.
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
