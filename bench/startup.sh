#!/usr/bin/env bash
# Start-up time, peak memory and idle CPU of the real program in its own X server, beside a
# minimal Qt 6 Widgets window of the same size and style (the floor: what any Qt program pays).
#
# Usage: bench/startup.sh [path/to/citac]        (default: build/citac of this checkout)
# It also runs "floor+text", the floor with a label and a button caption: fonts cost every
# program that shows text, and the plain floor shows none.
# Environment: RUNS (default 10) alternating runs of each program.
#
# Both programs are timed by the same probe: it takes the time, forks and execs the program, and
# polls every millisecond until a viewable top-level window of that process exists and its pixel
# (300,300) has the window colour (212,208,200), i.e. the window is mapped and painted. It then
# waits a moment, reads VmHWM from /proc/PID/status and kills the program. (A poll through
# ImageMagick's import costs about 90 ms a call, more than the start-up itself, so the probe
# reads the pixel with XGetImage instead.)

set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
citac=$(realpath "${1:-$root/build/citac}")
runs=${RUNS:-10}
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

# ---- the floor and the probe, built here from source --------------------------------------

mkdir -p "$work/src"
cat >"$work/src/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.21)
project(startup_floor LANGUAGES CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(Qt6 REQUIRED COMPONENTS Widgets)
find_package(X11 REQUIRED)
add_executable(floor floor.cpp)
target_link_libraries(floor PRIVATE Qt6::Widgets)
add_executable(probe probe.cpp)
target_link_libraries(probe PRIVATE X11::X11)
EOF

cat >"$work/src/floor.cpp" <<'EOF'
// The least a Qt Widgets program does to show a window like the counter's: the same size, the
// same style and the same window colour, a title, shown. With "text" it also shows a label and
// a button caption, so that it loads the font database as every program with text must.
#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    const bool withText = argc > 1 && std::strcmp(argv[1], "text") == 0;
    QApplication app(argc, argv);
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(style);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Floor"));
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(212, 208, 200));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.resize(639, 584);
    if (withText) {
        auto* label = new QLabel(QStringLiteral("POČÍTADLO: 0"), &window);
        label->move(16, 48);
        auto* button = new QPushButton(QStringLiteral("NULOVÁNÍ"), &window);
        button->setGeometry(80, 256, 75, 25);
    }
    window.show();
    return app.exec();
}
EOF

cat >"$work/src/probe.cpp" <<'EOF'
// probe SETTLE_MS IDLE_MS program [args]: starts the program and prints
//   <ms from exec to painted> <VmHWM kB> <CPU ms used during IDLE_MS>
// The CPU sample begins SETTLE_MS after the window is painted; VmHWM is read at the end, just
// before the program is killed.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

int ignoreErrors(Display*, XErrorEvent*) { return 0; }

long windowPid(Display* dpy, Window w, Atom pidAtom) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(dpy, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data && count == 1 && format == 32)
        pid = long(*reinterpret_cast<unsigned long*>(data));
    if (data)
        XFree(data);
    return pid;
}

// True once a viewable top-level window of `pid` shows the window colour at (300,300).
bool painted(Display* dpy, pid_t pid, Atom pidAtom) {
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attrs;
        if (!XGetWindowAttributes(dpy, children[i], &attrs) || attrs.map_state != IsViewable ||
            attrs.width <= 300 || attrs.height <= 300)
            continue;
        if (windowPid(dpy, children[i], pidAtom) != pid)
            continue;
        if (XImage* image = XGetImage(dpy, children[i], 300, 300, 1, 1, AllPlanes, ZPixmap)) {
            found = (XGetPixel(image, 0, 0) & 0xffffff) == 0xd4d0c8;
            XDestroyImage(image);
        }
    }
    if (children)
        XFree(children);
    return found;
}

long statusKb(pid_t pid, const char* key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0)
            return std::strtol(line.c_str() + std::strlen(key), nullptr, 10);
    return -1;
}

// utime + stime in clock ticks; the name field is skipped up to its closing parenthesis.
long cpuTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(all.substr(all.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int n = 3; fields >> field; ++n) {
        if (n == 14)
            utime = std::stol(field);
        if (n == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime + stime;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: probe SETTLE_MS IDLE_MS program [args]\n");
        return 2;
    }
    const int settleMs = std::atoi(argv[1]);
    const int idleMs = std::atoi(argv[2]);
    Display* dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "probe: no display\n");
        return 2;
    }
    XSetErrorHandler(ignoreErrors);
    const Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", False);

    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execv(argv[3], argv + 3);
        std::perror("probe: exec");
        _exit(127);
    }
    while (!painted(dpy, pid, pidAtom)) {
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "probe: %s ended before its window was painted\n", argv[3]);
            return 1;
        }
        if (clock::now() - start > std::chrono::seconds(30)) {
            std::fprintf(stderr, "probe: %s painted no window in 30 s\n", argv[3]);
            kill(pid, SIGKILL);
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double startupMs =
        std::chrono::duration<double, std::milli>(clock::now() - start).count();

    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const long before = cpuTicks(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(idleMs));
    const long after = cpuTicks(pid);
    const long hwm = statusKb(pid, "VmHWM:");
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::printf("%.1f %ld %.0f\n", startupMs, hwm,
                double(after - before) * 1000.0 / double(sysconf(_SC_CLK_TCK)));
    XCloseDisplay(dpy);
    return 0;
}
EOF

echo "building the floor and the probe in $work/build ..."
cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$work/cmake.log" 2>&1 ||
    { cat "$work/cmake.log" >&2; exit 1; }
cmake --build "$work/build" >>"$work/cmake.log" 2>&1 || { cat "$work/cmake.log" >&2; exit 1; }
floor=$work/build/floor
probe=$work/build/probe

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
"$probe" 0 0 "$floor" text >/dev/null

# Each run waits 300 ms after the first paint, so that anything done just after it is in the
# peak memory. "floor+text" is the floor with a label and a button caption: a second reference.
echo "run  citac_ms  citac_kB  floor_ms  floor_kB  floor+text_ms  floor+text_kB"
: >"$work/citac.txt"
: >"$work/floor.txt"
: >"$work/text.txt"
for ((i = 1; i <= runs; i++)); do
    read -r c_ms c_kb _ < <("$probe" 300 0 "$citac")
    read -r f_ms f_kb _ < <("$probe" 300 0 "$floor")
    read -r t_ms t_kb _ < <("$probe" 300 0 "$floor" text)
    echo "$c_ms $c_kb" >>"$work/citac.txt"
    echo "$f_ms $f_kb" >>"$work/floor.txt"
    echo "$t_ms $t_kb" >>"$work/text.txt"
    printf "%3d  %8s  %8s  %8s  %8s  %13s  %13s\n" "$i" "$c_ms" "$c_kb" "$f_ms" "$f_kb" "$t_ms" "$t_kb"
done

median() { # column file
    awk -v c="$1" '{print $c}' "$2" | sort -g |
        awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}
c_ms=$(median 1 "$work/citac.txt")
c_kb=$(median 2 "$work/citac.txt")
f_ms=$(median 1 "$work/floor.txt")
f_kb=$(median 2 "$work/floor.txt")
t_ms=$(median 1 "$work/text.txt")
t_kb=$(median 2 "$work/text.txt")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'; }

echo
echo "medians of $runs runs (time from exec to the painted window; peak resident memory)"
printf "  start-up  citac %7.1f ms   floor %7.1f ms   citac/floor %s  (target <= 1.15)\n" \
    "$c_ms" "$f_ms" "$(ratio "$c_ms" "$f_ms")"
printf "  VmHWM     citac %7d kB   floor %7d kB   citac/floor %s  (target <= 1.15)\n" \
    "$c_kb" "$f_kb" "$(ratio "$c_kb" "$f_kb")"
printf "  floor+text        %7.1f ms  %7d kB    citac/(floor+text) %s time, %s memory\n" \
    "$t_ms" "$t_kb" "$(ratio "$c_ms" "$t_ms")" "$(ratio "$c_kb" "$t_kb")"

# Idle: one second after the first paint, then 5 s with nothing to do.
read -r _ _ idle_ms < <("$probe" 1000 5000 "$citac")
printf "  idle CPU  citac %s ms of utime+stime in 5 s  (target 0; one clock tick is %s ms)\n" \
    "$idle_ms" "$(awk -v t="$(getconf CLK_TCK)" 'BEGIN {print 1000 / t}')"
