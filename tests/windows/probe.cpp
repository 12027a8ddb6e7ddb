// Drives the Windows program as a user and a screen reader would, under Wine: starts it, presses
// its buttons with the mouse and the keys through the system's input, listens to what it tells
// assistive technologies (SetWinEventHook) and reads its drawing back from the screen.
//
// Usage: probe EXE OUTDIR STEP...   or   probe EXE OUTDIR nowindow (reads the box of a program
// that cannot start, closes it and waits for the program's end)
// Steps: "click:N" (the mouse on button N in tab order), "key:NAME" (tab, shifttab, left, right,
// up, down, space, enter, esc, altf4), "capture:NAME" (the drawing into OUTDIR/NAME.rgb),
// "wheel:N" (the mouse wheel N notches, down where negative), "view:NAME" (the client area as
// the screen shows it into OUTDIR/NAME.rgb), "flash" (how long the reset bus stays lit), "texts"
// (the accessible names and descriptions), "focus" (the focused button), "box" (reads the program's
// message box and closes it), "automation" (asks the drawing for its UI Automation provider),
// "exit" (waits for the program to end). "click:N:nowait" does not wait to hear the press. Prints
// one line per fact: "started MS", "drawing HWND", "live DESCRIPTION", "focus N", "name N NAME",
// ... Where NOTIFICATION_LOG names a file, each line added to it (by a stand-in for the system's
// UI Automation) is heard too, as it is.
#include <windows.h>

#include <oleacc.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring& text) {
    if (text.empty())
        return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string bytes(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), bytes.data(), length, nullptr,
                        nullptr);
    return bytes;
}

void say(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

[[noreturn]] void fail(const std::string& why) {
    say("fail " + why);
    std::exit(1);
}

double now() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

struct Program {
    PROCESS_INFORMATION process{};
    HWND frame = nullptr;
    HWND drawing = nullptr;
    std::vector<HWND> buttons;
};
Program program;

// What the window told assistive technologies since the last step, and when it last announced.
std::vector<std::string> heard;
double lastAnnounced = 0;

std::string accessibleText(IAccessible* accessible, VARIANT child, bool description) {
    BSTR text = nullptr;
    const HRESULT result = description ? accessible->get_accDescription(child, &text)
                                       : accessible->get_accName(child, &text);
    std::string value = SUCCEEDED(result) && text ? utf8(text) : std::string();
    SysFreeString(text);
    return value;
}

std::string textOf(HWND window, bool description) {
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&accessible))))
        return "(none)";
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    std::string text = accessibleText(accessible, self, description);
    accessible->Release();
    return text;
}

long roleOf(HWND window) {
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), IID_IAccessible,
                                          reinterpret_cast<void**>(&accessible))))
        return -1;
    VARIANT self, role;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VariantInit(&role);
    long value = -1;
    if (SUCCEEDED(accessible->get_accRole(self, &role)) && role.vt == VT_I4)
        value = role.lVal;
    accessible->Release();
    return value;
}

int buttonIndex(HWND window) {
    for (std::size_t i = 0; i < program.buttons.size(); ++i)
        if (program.buttons[i] == window)
            return int(i);
    return -1;
}

void CALLBACK onEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                      DWORD) {
    if (!window || object != OBJID_CLIENT || child != CHILDID_SELF)
        return;
    if (event == EVENT_OBJECT_LIVEREGIONCHANGED && window == program.drawing) {
        lastAnnounced = now();
        heard.push_back("live " + textOf(window, true));
    } else if (event == EVENT_OBJECT_FOCUS && buttonIndex(window) >= 0)
        heard.push_back("focused " + std::to_string(buttonIndex(window)));
}

std::string hex(const void* window) {
    char text[32];
    std::snprintf(text, sizeof text, "%llx",
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
    return text;
}

/// The lines added to NOTIFICATION_LOG since the last call, where it names a file.
void readNotifications() {
    static std::streamoff read = 0;
    const wchar_t* path = _wgetenv(L"NOTIFICATION_LOG");
    if (!path)
        return;
    std::ifstream log(path, std::ios::binary);
    if (!log)
        return;
    log.seekg(read);
    std::string line;
    // Only whole lines: one being written is read the next time.
    while (std::getline(log, line) && !log.eof()) {
        read = log.tellg();
        if (line.rfind("notification\t", 0) == 0)
            lastAnnounced = now();
        heard.push_back(line);
    }
}

/// Runs the probe's own messages (the hook's calls come as messages) for `ms`.
void pump(double ms) {
    const double end = now() + ms;
    for (;;) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        readNotifications();
        const double left = end - now();
        if (left <= 0)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(left) + 1, QS_ALLINPUT);
    }
}

/// Pumps until `count` events were heard or `ms` passed, then a little longer for any extra one.
void listen(std::size_t count, double ms) {
    const double end = now() + ms;
    while (heard.size() < count && now() < end)
        pump(10);
    pump(200);
    for (const std::string& line : heard)
        say(line);
    heard.clear();
}

BOOL CALLBACK findFrame(HWND window, LPARAM) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (pid == program.process.dwProcessId && std::wstring(name) == L"CitacWindow" &&
        IsWindowVisible(window)) {
        program.frame = window;
        return FALSE;
    }
    return TRUE;
}

/// Starts the program and waits until it first waits for input; returns how long that took.
double launch(const wchar_t* exe) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    std::wstring command = L"\"" + std::wstring(exe) + L"\"";
    const double begun = now();
    if (!CreateProcessW(exe, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &program.process))
        fail("cannot start the program");
    WaitForInputIdle(program.process.hProcess, 20000);
    return now() - begun;
}

void readBox();
void waitForExit();

void start(const wchar_t* exe) {
    const double idle = launch(exe);
    for (int i = 0; i < 400 && !program.frame; ++i) {
        EnumWindows(findFrame, 0);
        if (!program.frame)
            pump(25);
    }
    if (!program.frame)
        fail("no window");
    program.drawing = FindWindowExW(program.frame, nullptr, L"CitacDrawing", nullptr);
    for (HWND button = FindWindowExW(program.drawing, nullptr, L"Button", nullptr); button;
         button = FindWindowExW(program.drawing, button, L"Button", nullptr))
        program.buttons.push_back(button);
    say("started " + std::to_string(idle));
    say("drawing " + hex(program.drawing));
    wchar_t title[64] = {};
    GetWindowTextW(program.frame, title, 64);
    say("title " + utf8(title));
    const LONG style = GetWindowLongW(program.frame, GWL_STYLE);
    say(std::string("resizable ") + ((style & WS_THICKFRAME) ? "yes" : "no"));
    say(std::string("maximise ") + ((style & WS_MAXIMIZEBOX) ? "yes" : "no"));
    RECT client;
    GetClientRect(program.frame, &client);
    say("client " + std::to_string(client.right) + " " + std::to_string(client.bottom));
    RECT outer;
    GetWindowRect(program.frame, &outer);
    say("frame " + std::to_string(outer.left) + " " + std::to_string(outer.top) + " " +
        std::to_string(outer.right) + " " + std::to_string(outer.bottom));
    say("screen " + std::to_string(GetSystemMetrics(SM_CXSCREEN)) + " " +
        std::to_string(GetSystemMetrics(SM_CYSCREEN)));
    say(std::string("scroll bars ") + ((style & WS_HSCROLL) ? "h" : "-") +
        ((style & WS_VSCROLL) ? "v" : "-"));
    say("buttons " + std::to_string(program.buttons.size()));
    for (std::size_t i = 0; i < program.buttons.size(); ++i) {
        RECT box;
        GetWindowRect(program.buttons[i], &box);
        MapWindowPoints(nullptr, program.drawing, reinterpret_cast<POINT*>(&box), 2);
        wchar_t caption[64] = {};
        GetWindowTextW(program.buttons[i], caption, 64);
        say("button " + std::to_string(i) + " " + std::to_string(box.left) + " " +
            std::to_string(box.top) + " " + std::to_string(box.right - box.left) + " " +
            std::to_string(box.bottom - box.top) + " " + utf8(caption));
    }
    pump(300);
    heard.clear();
}

void sendKeys(std::initializer_list<std::pair<WORD, bool>> keys) {
    std::vector<INPUT> inputs;
    for (const auto& [key, up] : keys) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    }
    SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

void key(const std::string& name) {
    struct Named {
        const char* name;
        WORD key;
    };
    static const Named keys[] = {
        {"tab",   VK_TAB   },
        {"left",  VK_LEFT  },
        {"right", VK_RIGHT },
        {"up",    VK_UP    },
        {"down",  VK_DOWN  },
        {"space", VK_SPACE },
        {"enter", VK_RETURN},
        {"esc",   VK_ESCAPE}
    };
    if (name == "shifttab")
        sendKeys({
            {VK_SHIFT, false},
            {VK_TAB,   false},
            {VK_TAB,   true },
            {VK_SHIFT, true }
        });
    else if (name == "altf4")
        sendKeys({
            {VK_MENU, false},
            {VK_F4,   false},
            {VK_F4,   true },
            {VK_MENU, true }
        });
    else {
        bool known = false;
        for (const Named& named : keys)
            if (name == named.name) {
                sendKeys({
                    {named.key, false},
                    {named.key, true }
                });
                known = true;
            }
        if (!known)
            fail("unknown key " + name);
    }
    listen(1, 1500);
}

void click(int index, bool wait) {
    if (index < 0 || std::size_t(index) >= program.buttons.size())
        fail("no button " + std::to_string(index));
    RECT box;
    GetWindowRect(program.buttons[std::size_t(index)], &box);
    SetCursorPos((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof(INPUT));
    listen(wait ? 1 : 0, 5000);
}

struct Capture {
    int width = 0, height = 0;
    std::vector<unsigned char> bgra;
};

Capture capture() {
    RECT client;
    GetClientRect(program.drawing, &client);
    POINT origin{0, 0};
    ClientToScreen(program.drawing, &origin);
    Capture shot;
    shot.width = client.right;
    shot.height = client.bottom;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = shot.width;
    info.bmiHeader.biHeight = -shot.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, shot.width, shot.height, screen, origin.x, origin.y, SRCCOPY);
    GdiFlush();
    const auto* pixels = static_cast<const unsigned char*>(bits);
    shot.bgra.assign(pixels, pixels + std::size_t(shot.width) * std::size_t(shot.height) * 4);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shot;
}

void save(const std::string& folder, const std::string& name) {
    const Capture shot = capture();
    std::ofstream out(folder + "/" + name + ".rgb", std::ios::binary);
    for (std::size_t i = 0; i < shot.bgra.size(); i += 4) {
        const char rgb[3] = {char(shot.bgra[i + 2]), char(shot.bgra[i + 1]), char(shot.bgra[i])};
        out.write(rgb, 3);
    }
    say("capture " + name + " " + std::to_string(shot.width) + " " + std::to_string(shot.height));
}

/// The mouse wheel turned by `notches` (down where negative) over the window.
void wheel(int notches) {
    RECT client;
    GetClientRect(program.frame, &client);
    POINT middle{client.right / 2, client.bottom / 2};
    ClientToScreen(program.frame, &middle);
    SetCursorPos(middle.x, middle.y);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_WHEEL;
    input.mi.mouseData = DWORD(notches * WHEEL_DELTA);
    SendInput(1, &input, sizeof input);
    pump(400);
}

/// What the window's client area shows, into OUTDIR/NAME.rgb, and where the drawing lies in it.
void view(const std::string& folder, const std::string& name) {
    RECT client;
    GetClientRect(program.frame, &client);
    POINT origin{0, 0};
    ClientToScreen(program.frame, &origin);
    HDC screen = GetDC(nullptr);
    std::ofstream out(folder + "/" + name + ".rgb", std::ios::binary);
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x) {
            const COLORREF colour = GetPixel(screen, origin.x + x, origin.y + y);
            const char rgb[3] = {char(GetRValue(colour)), char(GetGValue(colour)),
                                 char(GetBValue(colour))};
            out.write(rgb, 3);
        }
    ReleaseDC(nullptr, screen);
    // Where the drawing lies: the input button sits at (40, 256) of it, at scale 1.
    POINT drawing{0, 0};
    MapWindowPoints(program.buttons.at(0), program.frame, &drawing, 1);
    drawing.x -= 40;
    drawing.y -= 256;
    say("view " + name + " " + std::to_string(client.right) + " " + std::to_string(client.bottom) +
        " " + std::to_string(drawing.x) + " " + std::to_string(drawing.y));
}

/// The reset bus at (200, 242) of the drawing: how long after the last press was announced it
/// stays lit.
void flash() {
    RECT client;
    GetClientRect(program.drawing, &client);
    const int scale = client.right / 609;
    POINT point{200 * scale, 242 * scale};
    ClientToScreen(program.drawing, &point);
    HDC screen = GetDC(nullptr);
    const double begun = lastAnnounced;
    const COLORREF lit = GetPixel(screen, point.x, point.y);
    say(std::string("flash lit ") + (lit == RGB(255, 0, 0) ? "red" : "not red"));
    double dark = -1;
    while (now() - begun < 10000) {
        if (GetPixel(screen, point.x, point.y) != lit) {
            dark = now() - begun;
            break;
        }
        Sleep(2);
    }
    ReleaseDC(nullptr, screen);
    say("flash " + std::to_string(dark));
    pump(100);
    for (const std::string& line : heard)
        say(line);
    heard.clear();
}

void texts() {
    for (std::size_t i = 0; i < program.buttons.size(); ++i) {
        say("name " + std::to_string(i) + " " + textOf(program.buttons[i], false));
        say("description " + std::to_string(i) + " " + textOf(program.buttons[i], true));
    }
    say("name drawing " + textOf(program.drawing, false));
    say("description drawing " + textOf(program.drawing, true));
    say("role drawing " + std::to_string(roleOf(program.drawing)));
}

void focus() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(program.process.dwThreadId, &info);
    say("focus " + std::to_string(buttonIndex(info.hwndFocus)));
}

BOOL CALLBACK findBox(HWND window, LPARAM found) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (pid == program.process.dwProcessId && std::wstring(name) == L"#32770" &&
        IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK readStatic(HWND window, LPARAM text) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    wchar_t line[512] = {};
    if (std::wstring(name) == L"Static" && GetWindowTextW(window, line, 512) > 0)
        *reinterpret_cast<std::wstring*>(text) += line;
    return TRUE;
}

/// The program's message box: its title and text; then it is closed as its OK button would.
void readBox() {
    HWND box = nullptr;
    for (int i = 0; i < 200 && !box; ++i) {
        EnumWindows(findBox, reinterpret_cast<LPARAM>(&box));
        if (!box)
            pump(25);
    }
    if (!box) {
        say("box none");
        return;
    }
    wchar_t title[128] = {};
    GetWindowTextW(box, title, 128);
    std::wstring text;
    EnumChildWindows(box, readStatic, reinterpret_cast<LPARAM>(&text));
    say("box " + utf8(title) + " | " + utf8(text));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    for (int i = 0; i < 200 && IsWindow(box); ++i)
        pump(25);
    say(std::string("box ") + (IsWindow(box) ? "still open" : "closed"));
    listen(0, 0);
}

void waitForExit() {
    if (WaitForSingleObject(program.process.hProcess, 10000) != WAIT_OBJECT_0)
        fail("the program did not end");
    DWORD code = 0;
    GetExitCodeProcess(program.process.hProcess, &code);
    say("exit " + std::to_string(code));
    // What it told on its way out.
    listen(0, 0);
}

/// Asks the drawing for its UI Automation provider, as UI Automation does (UiaRootObjectId).
void automation() {
    DWORD_PTR result = 0;
    const bool answered = SendMessageTimeoutW(program.drawing, WM_GETOBJECT, 0, LPARAM(-25),
                                              SMTO_ABORTIFHUNG, 5000, &result) != 0;
    say(answered ? "automation " + std::to_string(result) : std::string("automation no answer"));
    listen(0, 0);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    if (argc < 3) {
        std::fputs("usage: probe EXE OUTDIR STEP...\n", stderr);
        return 2;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const std::string folder = utf8(argv[2]);
    SetWinEventHook(EVENT_MIN, EVENT_MAX, nullptr, onEvent, 0, 0, WINEVENT_OUTOFCONTEXT);
    // A program that is to fail at its start shows a box instead of its window.
    if (argc > 3 && std::wstring(argv[3]) == L"nowindow") {
        launch(argv[1]);
        readBox();
        waitForExit();
        return 0;
    }
    start(argv[1]);
    for (int i = 3; i < argc; ++i) {
        const std::string step = utf8(argv[i]);
        say("step " + step);
        const std::string argument = step.substr(step.find(':') + 1);
        if (step.rfind("click:", 0) == 0)
            click(std::stoi(argument), argument.find(":nowait") == std::string::npos);
        else if (step.rfind("key:", 0) == 0)
            key(argument);
        else if (step.rfind("wheel:", 0) == 0)
            wheel(std::stoi(argument));
        else if (step.rfind("view:", 0) == 0)
            view(folder, argument);
        else if (step.rfind("capture:", 0) == 0)
            save(folder, argument);
        else if (step == "flash")
            flash();
        else if (step == "texts")
            texts();
        else if (step == "focus")
            focus();
        else if (step == "box")
            readBox();
        else if (step == "exit")
            waitForExit();
        else if (step == "automation")
            automation();
        else
            fail("unknown step " + step);
    }
    return 0;
}
