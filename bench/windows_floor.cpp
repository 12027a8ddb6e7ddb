// The floor for the Windows program's start: a plain Win32 window of the same classes, size and
// styles with the same two native buttons and captions, showing a drawing of the window colour
// copied as the program copies its own, and nothing else: no core, no face, no accessibility.
#include <windows.h>

#include <commctrl.h>

#include <vector>

namespace {

constexpr int width = 609;
constexpr int height = 545;
std::vector<DWORD> pixels(std::size_t(width) * height, 0xffd4d0c8);
BITMAPINFO bitmap{};

LRESULT CALLBACK drawingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT)
        return DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    StretchDIBits(dc, 0, 0, width, height, 0, 0, width, height, pixels.data(), &bitmap,
                  DIB_RGB_COLORS, SRCCOPY);
    EndPaint(window, &paint);
    return 0;
}

LRESULT CALLBACK frameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    bitmap.bmiHeader.biSize = sizeof bitmap.bmiHeader;
    bitmap.bmiHeader.biWidth = width;
    bitmap.bmiHeader.biHeight = -height;
    bitmap.bmiHeader.biPlanes = 1;
    bitmap.bmiHeader.biBitCount = 32;
    WNDCLASSEXW frameClass{};
    frameClass.cbSize = sizeof frameClass;
    frameClass.lpfnWndProc = frameProc;
    frameClass.hInstance = instance;
    frameClass.lpszClassName = L"CitacWindow";
    WNDCLASSEXW drawingClass{};
    drawingClass.cbSize = sizeof drawingClass;
    drawingClass.lpfnWndProc = drawingProc;
    drawingClass.hInstance = instance;
    drawingClass.lpszClassName = L"CitacDrawing";
    RegisterClassExW(&frameClass);
    RegisterClassExW(&drawingClass);
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    RECT outer{0, 0, width, height};
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    HWND frame =
        CreateWindowExW(0, L"CitacWindow", L"Čítač", style, 109, 91, outer.right - outer.left,
                        outer.bottom - outer.top, nullptr, nullptr, instance, nullptr);
    HWND drawing = CreateWindowExW(0, L"CitacDrawing", L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                                   0, 0, width, height, frame, nullptr, instance, nullptr);
    CreateWindowExW(0, WC_BUTTONW, L"0", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 40, 256, 25, 25,
                    drawing, reinterpret_cast<HMENU>(1), instance, nullptr);
    CreateWindowExW(0, WC_BUTTONW, L"NULOVÁNÍ", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 80, 256, 75, 25,
                    drawing, reinterpret_cast<HMENU>(2), instance, nullptr);
    ShowWindow(frame, showCommand);
    UpdateWindow(frame);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return int(message.wParam);
}
