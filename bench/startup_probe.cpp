// probe SETTLE_MS IDLE_MS program [args]: starts the program and prints
//   <ms from exec to painted> <VmHWM kB> <CPU ms used during IDLE_MS> <CPU ms until painted>
// The CPU sample begins SETTLE_MS after the window is painted; VmHWM is read at the end, just
// before the program is killed. The CPU time until painted is that of all the program's
// threads, to the nanosecond: on a busy machine it scatters far less than the start-up time.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

int ignoreErrors(Display*, XErrorEvent*) {
    return 0;
}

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

// Nanoseconds on a CPU of all threads of `pid` so far (the first field of each schedstat).
long long cpuNanoseconds(pid_t pid) {
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    long long total = 0;
    if (DIR* dir = opendir(tasks.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.')
                continue;
            std::ifstream in(tasks + "/" + entry->d_name + "/schedstat");
            long long ns = 0;
            if (in >> ns)
                total += ns;
        }
        closedir(dir);
    }
    return total;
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
    const double startupCpuMs = double(cpuNanoseconds(pid)) / 1e6;

    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const long before = cpuTicks(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(idleMs));
    const long after = cpuTicks(pid);
    const long hwm = statusKb(pid, "VmHWM:");
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::printf("%.1f %ld %.0f %.1f\n", startupMs, hwm,
                double(after - before) * 1000.0 / double(sysconf(_SC_CLK_TCK)), startupCpuMs);
    XCloseDisplay(dpy);
    return 0;
}
