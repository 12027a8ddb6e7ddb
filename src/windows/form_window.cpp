#include "form_window.h"

#include "wide_text.h"

#include "layout/window_layout.h"
#include "model/drawing_scale.h"
#include "model/text_face.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>
#include <stdexcept>

namespace windows {

namespace {

constexpr wchar_t frameClass[] = L"CitacWindow";
constexpr wchar_t drawingClass[] = L"CitacDrawing";
constexpr DWORD frameStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD buttonStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
// The face the core draws its texts with, for the buttons' captions.
constexpr wchar_t faceName[] = L"DejaVu Sans";

int drawingWidth() {
    return layout::windowLayout().drawingWidth;
}

int drawingHeight() {
    return layout::windowLayout().drawingHeight;
}

COLORREF toColorRef(layout::Rgb colour) {
    return RGB(colour.r, colour.g, colour.b);
}

/// The embedded faces, once for the process: the buttons' captions are in the drawing's face,
/// whatever fonts the machine has.
void addEmbeddedFaces() {
    static const bool added = [] {
        for (const bool bold : {false, true}) {
            const std::span<const unsigned char> face = model::embeddedFace(bold);
            DWORD installed = 0;
            AddFontMemResourceEx(const_cast<unsigned char*>(face.data()), DWORD(face.size()),
                                 nullptr, &installed);
        }
        return true;
    }();
    (void)added;
}

void registerClasses(HINSTANCE instance, WNDPROC frame, WNDPROC drawing) {
    static const bool registered = [&] {
        WNDCLASSEXW frameWindow{};
        frameWindow.cbSize = sizeof frameWindow;
        frameWindow.lpfnWndProc = frame;
        frameWindow.hInstance = instance;
        frameWindow.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
        frameWindow.hIconSm = static_cast<HICON>(
            LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                       GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
        frameWindow.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        frameWindow.hbrBackground = CreateSolidBrush(toColorRef(layout::windowLayout().background));
        frameWindow.lpszClassName = frameClass;
        WNDCLASSEXW drawingWindow{};
        drawingWindow.cbSize = sizeof drawingWindow;
        drawingWindow.lpfnWndProc = drawing;
        drawingWindow.hInstance = instance;
        drawingWindow.hCursor = frameWindow.hCursor;
        drawingWindow.lpszClassName = drawingClass;
        return RegisterClassExW(&frameWindow) != 0 && RegisterClassExW(&drawingWindow) != 0;
    }();
    if (!registered)
        throw std::runtime_error("Windows nedalo programu třídu okna.");
}

/// The work area of the monitor that shows `point`, or of the nearest one.
RECT workAreaAt(POINT point) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

} // namespace

FormWindow::FormWindow(model::Form& form, HINSTANCE instance)
    : model::WindowProtocol(form)
    , m_compositor(form.elements())
    , m_buttonTexts(form.buttons().size()) {
    m_drawingTexts.role = ROLE_SYSTEM_GRAPHIC;
    addEmbeddedFaces();
    registerClasses(instance, &FormWindow::frameProc, &FormWindow::drawingProc);
    createWindows(instance);
}

FormWindow::~FormWindow() {
    if (m_frame)
        DestroyWindow(m_frame);
    for (HFONT font : m_fonts)
        DeleteObject(font);
}

void FormWindow::createWindows(HINSTANCE instance) {
    const layout::WindowLayout& stored = layout::windowLayout();
    m_frame = CreateWindowExW(0, frameClass, wide(form().caption()).c_str(), frameStyle,
                              stored.outerBounds.x, stored.outerBounds.y, stored.outerBounds.width,
                              stored.outerBounds.height, nullptr, nullptr, instance, this);
    if (!m_frame)
        throw std::runtime_error("Windows nedalo programu okno.");
    m_drawing = CreateWindowExW(0, drawingClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                drawingWidth(), drawingHeight(), m_frame, nullptr, instance, this);
    if (!m_drawing)
        throw std::runtime_error("Windows nedalo programu okno kresby.");
    m_announcer.emplace(m_drawing, m_drawingTexts);
    for (const model::PushButton& push : form().buttons()) {
        const std::size_t index = m_buttons.size();
        HWND button = CreateWindowExW(0, WC_BUTTONW, L"", buttonStyle, 0, 0, 0, 0, m_drawing,
                                      reinterpret_cast<HMENU>(index + 1), instance, nullptr);
        if (!button)
            throw std::runtime_error("Windows nedalo programu tlačítko.");
        SetWindowSubclass(button, &FormWindow::buttonProc, 0, reinterpret_cast<DWORD_PTR>(this));
        SetWindowTextW(button, wide(push.caption()).c_str());
        m_buttons.push_back(button);
        m_fonts.push_back(nullptr);
    }

    // The drawing is made for the density of the monitor the stored place lies on.
    const POINT stored_place{stored.outerBounds.x, stored.outerBounds.y};
    const RECT workArea = workAreaAt(stored_place);
    if (!setDensity(GetDpiForWindow(m_frame), workArea))
        throw std::bad_alloc();
    const UINT dpi = m_dpi;
    placeFrame({MulDiv(stored.outerBounds.x, int(dpi), 96) + workArea.left,
                MulDiv(stored.outerBounds.y, int(dpi), 96) + workArea.top},
               workArea);
    // Whatever changed while the form was built is in the drawing just made.
    form().elements().takeDirty();
    showChangedTexts();
}

void FormWindow::show(int showCommand) {
    ShowWindow(m_frame, showCommand);
    UpdateWindow(m_frame);
}

bool FormWindow::setDensity(UINT dpi, const RECT& workArea) {
    const int scale = model::drawingScale(dpi / 96.0, workArea.right - workArea.left,
                                          workArea.bottom - workArea.top);
    m_dpi = dpi;
    if (scale == m_scale)
        return true;
    std::vector<std::uint32_t> pixels;
    try {
        pixels.assign(std::size_t(drawingWidth()) * scale * std::size_t(drawingHeight()) * scale,
                      0);
    } catch (const std::bad_alloc&) {
        // The drawing stays at the scale it has.
        return false;
    }
    m_pixels.swap(pixels);
    m_scale = scale;
    m_bitmapInfo.bmiHeader.biSize = sizeof m_bitmapInfo.bmiHeader;
    m_bitmapInfo.bmiHeader.biWidth = drawingWidth() * scale;
    // Negative: the first line is the top one, as the core writes it.
    m_bitmapInfo.bmiHeader.biHeight = -drawingHeight() * scale;
    m_bitmapInfo.bmiHeader.biPlanes = 1;
    m_bitmapInfo.bmiHeader.biBitCount = 32;
    m_bitmapInfo.bmiHeader.biCompression = BI_RGB;
    m_compositor.paintAll({m_pixels.data(), std::ptrdiff_t(drawingWidth()) * scale, scale,
                           model::PixelFormat::Xrgb32});

    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const layout::ButtonRow& row = form().buttons()[i].row();
        HFONT font =
            CreateFontW(-row.font.pixelHeight * scale, 0, 0, 0, row.font.bold ? FW_BOLD : FW_NORMAL,
                        FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS,
                        DEFAULT_QUALITY, DEFAULT_PITCH, faceName);
        SendMessageW(m_buttons[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        if (m_fonts[i])
            DeleteObject(m_fonts[i]);
        m_fonts[i] = font;
    }
    InvalidateRect(m_drawing, nullptr, FALSE);
    return true;
}

void FormWindow::placeFrame(POINT topLeft, const RECT& workArea) {
    const int width = drawingWidth() * m_scale;
    const int height = drawingHeight() * m_scale;
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectExForDpi(&frame, frameStyle, FALSE, 0, m_dpi);
    const int frameWidth = frame.right - frame.left;
    const int frameHeight = frame.bottom - frame.top;
    const int availableWidth = workArea.right - workArea.left - frameWidth;
    const int availableHeight = workArea.bottom - workArea.top - frameHeight;
    const int bar = GetSystemMetricsForDpi(SM_CXVSCROLL, m_dpi);
    const int barHeight = GetSystemMetricsForDpi(SM_CYHSCROLL, m_dpi);
    // A scroll bar takes room from the other direction, which may then need its own.
    bool horizontal = width > availableWidth;
    const bool vertical = height > availableHeight - (horizontal ? barHeight : 0);
    horizontal = width > availableWidth - (vertical ? bar : 0);
    m_view.cx = std::min(width, availableWidth - (vertical ? bar : 0));
    m_view.cy = std::min(height, availableHeight - (horizontal ? barHeight : 0));
    m_view.cx = std::max<LONG>(m_view.cx, 1);
    m_view.cy = std::max<LONG>(m_view.cy, 1);

    DWORD style = DWORD(GetWindowLongPtrW(m_frame, GWL_STYLE)) & ~DWORD(WS_HSCROLL | WS_VSCROLL);
    if (horizontal)
        style |= WS_HSCROLL;
    if (vertical)
        style |= WS_VSCROLL;
    SetWindowLongPtrW(m_frame, GWL_STYLE, LONG_PTR(style));
    const int outerWidth = m_view.cx + (vertical ? bar : 0) + frameWidth;
    const int outerHeight = m_view.cy + (horizontal ? barHeight : 0) + frameHeight;
    const int x =
        std::max<int>(workArea.left, std::min<int>(topLeft.x, workArea.right - outerWidth));
    const int y =
        std::max<int>(workArea.top, std::min<int>(topLeft.y, workArea.bottom - outerHeight));
    SetWindowPos(m_frame, nullptr, x, y, outerWidth, outerHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);

    for (const auto& [which, page, total] : {
             std::tuple{SB_HORZ, m_view.cx, width },
             std::tuple{SB_VERT, m_view.cy, height}
    }) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_RANGE | SIF_PAGE;
        info.nMin = 0;
        info.nMax = total - 1;
        info.nPage = UINT(page);
        SetScrollInfo(m_frame, which, &info, TRUE);
    }
    scrollTo(m_scroll.x, m_scroll.y);
}

void FormWindow::scrollTo(int x, int y) {
    m_scroll.x = std::clamp(x, 0, std::max(0, drawingWidth() * m_scale - int(m_view.cx)));
    m_scroll.y = std::clamp(y, 0, std::max(0, drawingHeight() * m_scale - int(m_view.cy)));
    SetScrollPos(m_frame, SB_HORZ, m_scroll.x, TRUE);
    SetScrollPos(m_frame, SB_VERT, m_scroll.y, TRUE);
    // The drawing's window is the view: it stays in place, shows the drawing from the scroll
    // position on, and the buttons move with the drawing.
    SetWindowPos(m_drawing, nullptr, 0, 0, m_view.cx, m_view.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        const layout::Rect& rect = form().buttons()[i].row().rect;
        SetWindowPos(m_buttons[i], nullptr, rect.x * m_scale - m_scroll.x,
                     rect.y * m_scale - m_scroll.y, rect.width * m_scale, rect.height * m_scale,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(m_drawing, nullptr, FALSE);
}

void FormWindow::onScroll(int bar, WPARAM wParam) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_ALL;
    GetScrollInfo(m_frame, bar, &info);
    const int line = 16 * m_scale;
    int position = info.nPos;
    switch (LOWORD(wParam)) {
    case SB_LINEUP:
        position -= line;
        break;
    case SB_LINEDOWN:
        position += line;
        break;
    case SB_PAGEUP:
        position -= int(info.nPage);
        break;
    case SB_PAGEDOWN:
        position += int(info.nPage);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        position = info.nTrackPos;
        break;
    case SB_TOP:
        position = 0;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    default:
        return;
    }
    if (bar == SB_HORZ)
        scrollTo(position, m_scroll.y);
    else
        scrollTo(m_scroll.x, position);
}

std::size_t FormWindow::buttonIndex(HWND button) const {
    return std::size_t(std::find(m_buttons.begin(), m_buttons.end(), button) - m_buttons.begin());
}

void FormWindow::moveFocus(HWND from, int step) {
    const std::size_t count = m_buttons.size();
    const std::size_t index = buttonIndex(from);
    if (count == 0 || index >= count)
        return;
    SetFocus(m_buttons[step < 0 ? (index + count - 1) % count : (index + 1) % count]);
}

void FormWindow::repaintDrawing(std::span<const layout::Rect> areas) {
    m_compositor.paint({m_pixels.data(), std::ptrdiff_t(drawingWidth()) * m_scale, m_scale,
                        model::PixelFormat::Xrgb32},
                       areas);
    for (const layout::Rect& area : areas) {
        const RECT changed{area.x * m_scale - m_scroll.x, area.y * m_scale - m_scroll.y,
                           (area.x + area.width) * m_scale - m_scroll.x,
                           (area.y + area.height) * m_scale - m_scroll.y};
        InvalidateRect(m_drawing, &changed, FALSE);
    }
}

void FormWindow::showButtonCaption(std::size_t index, std::string_view caption) {
    SetWindowTextW(m_buttons.at(index), wide(caption).c_str());
}

void FormWindow::showButtonName(std::size_t index, std::string_view name) {
    m_buttonTexts.at(index).name = wide(name);
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, m_buttons[index], OBJID_CLIENT, CHILDID_SELF);
}

void FormWindow::showButtonDescription(std::size_t index, std::string_view description) {
    m_buttonTexts.at(index).description = wide(description);
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, m_buttons[index], OBJID_CLIENT, CHILDID_SELF);
}

void FormWindow::showDrawingName(std::string_view name) {
    m_drawingTexts.name = wide(name);
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, m_drawing, OBJID_CLIENT, CHILDID_SELF);
}

void FormWindow::showDrawingDescription(std::string_view description) {
    m_drawingTexts.description = wide(description);
    NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, m_drawing, OBJID_CLIENT, CHILDID_SELF);
}

void FormWindow::showError(std::string_view message) {
    // A box runs its own loop; an error raised meanwhile (by a tick) gets no second box.
    if (m_showingError)
        return;
    m_showingError = true;
    MessageBoxW(m_frame, wide(message).c_str(), wide(form().caption()).c_str(),
                MB_OK | MB_ICONERROR);
    m_showingError = false;
}

LRESULT CALLBACK FormWindow::frameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self || !self->m_frame)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->onFrame(message, wParam, lParam);
}

LRESULT CALLBACK FormWindow::drawingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<FormWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self || !self->m_drawing)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->onDrawing(message, wParam, lParam);
}

LRESULT CALLBACK FormWindow::buttonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR self) {
    return reinterpret_cast<FormWindow*>(self)->onButton(button, message, wParam, lParam);
}

LRESULT FormWindow::onFrame(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ACTIVATE:
        // The focus comes back to where it was; at first to the input button.
        if (LOWORD(wParam) == WA_INACTIVE) {
            if (buttonIndex(GetFocus()) < m_buttons.size())
                m_lastFocus = GetFocus();
        } else if (!m_buttons.empty()) {
            SetFocus(m_lastFocus ? m_lastFocus : m_buttons.front());
        }
        return 0;
    case WM_HSCROLL:
        onScroll(SB_HORZ, wParam);
        return 0;
    case WM_VSCROLL:
        onScroll(SB_VERT, wParam);
        return 0;
    case WM_MOUSEWHEEL:
        scrollTo(m_scroll.x,
                 m_scroll.y - GET_WHEEL_DELTA_WPARAM(wParam) * 3 * 16 * m_scale / WHEEL_DELTA);
        return 0;
    case WM_DPICHANGED: {
        // Moved to a monitor of another density: the drawing is made anew for it.
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        const POINT topLeft{suggested->left, suggested->top};
        const RECT workArea = workAreaAt(topLeft);
        setDensity(HIWORD(wParam), workArea);
        placeFrame(topLeft, workArea);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_NCDESTROY: {
        HWND frame = m_frame;
        m_frame = nullptr;
        return DefWindowProcW(frame, message, wParam, lParam);
    }
    default:
        return DefWindowProcW(m_frame, message, wParam, lParam);
    }
}

LRESULT FormWindow::onDrawing(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(m_drawing, &paint);
        // Only the changed rectangles are in the update region, which clips the copy. The box
        // is in the view; the drawing's pixels are from the scroll position on.
        const RECT& box = paint.rcPaint;
        const int width = drawingWidth() * m_scale;
        const int height = drawingHeight() * m_scale;
        const int left = std::clamp<int>(box.left + m_scroll.x, 0, width);
        const int top = std::clamp<int>(box.top + m_scroll.y, 0, height);
        const int right = std::clamp<int>(box.right + m_scroll.x, 0, width);
        const int bottom = std::clamp<int>(box.bottom + m_scroll.y, 0, height);
        // The copy is given the lines from `top` to `bottom` as a DIB of their own, so its
        // source rectangle holds all of them and no line is counted from either end.
        if (right > left && bottom > top) {
            BITMAPINFO band = m_bitmapInfo;
            band.bmiHeader.biHeight = -(bottom - top);
            StretchDIBits(dc, left - m_scroll.x, top - m_scroll.y, right - left, bottom - top, left,
                          0, right - left, bottom - top,
                          m_pixels.data() + std::size_t(top) * std::size_t(width), &band,
                          DIB_RGB_COLORS, SRCCOPY);
        }
        EndPaint(m_drawing, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_COMMAND:
        if (HIWORD(wParam) == BN_CLICKED) {
            press(buttonIndex(reinterpret_cast<HWND>(lParam)));
            // What the drawing shows is the whole state; the user pressed for it, so it is read
            // out even where it did not change.
            m_announcer->announce();
        }
        return 0;
    case WM_GETOBJECT:
        return m_announcer->answerGetObject(wParam, lParam);
    default:
        return DefWindowProcW(m_drawing, message, wParam, lParam);
    }
}

LRESULT FormWindow::onButton(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS | DefSubclassProc(button, message, wParam, lParam);
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_TAB:
            moveFocus(button, GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
            return 0;
        case VK_LEFT:
        case VK_UP:
            moveFocus(button, -1);
            return 0;
        case VK_RIGHT:
        case VK_DOWN:
            moveFocus(button, 1);
            return 0;
        case VK_RETURN:
            // Enter presses the button as Space does, as on the desktop the layout was made for.
            SendMessageW(button, BM_CLICK, 0, 0);
            return 0;
        default:
            break;
        }
        break;
    case WM_CHAR:
        // Tab and Enter were handled as keys; their characters would only beep.
        if (wParam == L'\t' || wParam == L'\r')
            return 0;
        break;
    case WM_GETOBJECT:
        return answerGetObject(button, wParam, lParam, m_buttonTexts.at(buttonIndex(button)));
    case WM_NCDESTROY:
        RemoveWindowSubclass(button, &FormWindow::buttonProc, 0);
        break;
    default:
        break;
    }
    return DefSubclassProc(button, message, wParam, lParam);
}

} // namespace windows
