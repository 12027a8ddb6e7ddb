#!/usr/bin/env bash
# Start-up time, peak memory and idle CPU of the real program in its own X server, beside the
# floor: a Qt 6 Widgets window of the same size, style, colour and title with the same two push
# buttons in the same fonts (bench/startup_floor.cpp), i.e. what any Qt program showing that
# window pays. "bare" is the floor without its buttons: it loads no font at all.
#
# Usage: bench/startup.sh [path/to/citac]   (default: citac in the build directory)
# Environment: BUILD build directory that holds (or gets) bench/startup_floor and
#                    bench/startup_probe (default: build of this checkout)
#              RUNS  alternating runs of each program (default 24)
#
# All are timed by the same probe (bench/startup_probe.cpp): it takes the time, forks and execs
# the program, and polls every millisecond until a viewable top-level window of that process
# exists and its pixel (300,300) has the window colour (212,208,200), i.e. the window is mapped
# and painted. It then waits a moment, reads VmHWM from /proc/PID/status and kills the program.
# (A poll through ImageMagick's import costs about 90 ms a call, more than the start-up itself,
# so the probe reads the pixel with XGetImage instead.)

set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "${BUILD:-$root/build}")
citac=$(realpath "${1:-$build/citac}")
runs=${RUNS:-24}
[[ -x "$citac" ]] || {
    echo "no program at $citac: build it first (cmake --build build)" >&2
    exit 1
}

work=$(mktemp -d)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# ---- the floor and the probe, built with the program ----------------------------------------

echo "building startup_floor and startup_probe in $build ..."
cmake --build "$build" --target startup_floor startup_probe >"$work/build.log" 2>&1 ||
    { cat "$work/build.log" >&2; exit 1; }
floor=$build/bench/startup_floor
probe=$build/bench/startup_probe

# ---- a private X server, no window manager: both windows are exactly their stored size ------

mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/displayfd" 2>"$work/xvfb.log" &
pids+=($!)
read -r -t 20 display <"$work/displayfd" || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$display"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

# One warm-up run of each, so that neither pays for a cold file cache or font cache alone.
"$probe" 0 0 "$citac" >/dev/null
"$probe" 0 0 "$floor" >/dev/null
"$probe" 0 0 "$floor" bare >/dev/null

# Each run waits 300 ms after the first paint, so that anything done just after it is in the
# peak memory.
echo "run  citac_ms  citac_kB  citac_cpu  floor_ms  floor_kB  floor_cpu  bare_ms  bare_kB"
: >"$work/citac.txt"
: >"$work/floor.txt"
: >"$work/bare.txt"
for ((i = 1; i <= runs; i++)); do
    read -r c_ms c_kb _ c_cpu < <("$probe" 300 0 "$citac")
    read -r f_ms f_kb _ f_cpu < <("$probe" 300 0 "$floor")
    read -r b_ms b_kb _ _ < <("$probe" 300 0 "$floor" bare)
    echo "$c_ms $c_kb $c_cpu" >>"$work/citac.txt"
    echo "$f_ms $f_kb $f_cpu" >>"$work/floor.txt"
    echo "$b_ms $b_kb" >>"$work/bare.txt"
    printf "%3d  %8s  %8s  %9s  %8s  %8s  %9s  %7s  %7s\n" "$i" "$c_ms" "$c_kb" "$c_cpu" \
        "$f_ms" "$f_kb" "$f_cpu" "$b_ms" "$b_kb"
done

median() { # column file
    awk -v c="$1" '{print $c}' "$2" | sort -g |
        awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
c_ms=$(median 1 "$work/citac.txt")
c_kb=$(median 2 "$work/citac.txt")
f_ms=$(median 1 "$work/floor.txt")
f_kb=$(median 2 "$work/floor.txt")
c_cpu=$(median 3 "$work/citac.txt")
f_cpu=$(median 3 "$work/floor.txt")
b_ms=$(median 1 "$work/bare.txt")
b_kb=$(median 2 "$work/bare.txt")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'; }

echo
echo "medians of $runs runs (time from exec to the painted window; peak resident memory)"
printf "  start-up  citac %7.1f ms   floor %7.1f ms   citac/floor %s  (target <= 1.05)\n" \
    "$c_ms" "$f_ms" "$(ratio "$c_ms" "$f_ms")"
printf "  VmHWM     citac %7d kB   floor %7d kB   citac/floor %s  (target <= 1.05)\n" \
    "$c_kb" "$f_kb" "$(ratio "$c_kb" "$f_kb")"
printf "  CPU time  citac %7.1f ms   floor %7.1f ms   citac/floor %s  (until painted, all threads)\n" \
    "$c_cpu" "$f_cpu" "$(ratio "$c_cpu" "$f_cpu")"
printf "  bare floor (no buttons, no font)  %7.1f ms  %7d kB\n" "$b_ms" "$b_kb"

# Idle: one second after the first paint, then 5 s with nothing to do.
read -r _ _ idle_ms _ < <("$probe" 1000 5000 "$citac")
printf "  idle CPU  citac %s ms of utime+stime in 5 s  (target 0; one clock tick is %s ms)\n" \
    "$idle_ms" "$(awk -v t="$(getconf CLK_TCK)" 'BEGIN {print 1000 / t}')"
