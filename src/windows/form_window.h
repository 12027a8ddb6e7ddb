#pragma once

#include "accessible_control.h"
#include "announcer.h"

#include "model/compositor.h"
#include "model/form.h"
#include "model/window_protocol.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace windows {

/// The top-level window that shows a `Form` with nothing but Win32: the core's drawing in a
/// child window that scrolls where the screen is too small, and the form's push buttons as
/// native buttons on it. What it does around a handler is the protocol's; it keeps what is
/// Windows': the windows, the focus, the density and the error box.
class FormWindow : public model::WindowProtocol {
public:
    /// Builds the window, hidden; throws where Windows gives no window or there is no memory for
    /// the drawing.
    FormWindow(model::Form& form, HINSTANCE instance);
    ~FormWindow() override;

    /// Shows the window and paints it at once.
    void show(int showCommand);

private:
    static LRESULT CALLBACK frameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK drawingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK buttonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR self);
    LRESULT onFrame(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onDrawing(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onButton(HWND button, UINT message, WPARAM wParam, LPARAM lParam);

    void createWindows(HINSTANCE instance);
    /// Makes the drawing for the density `dpi` of the monitor whose work area is `workArea`;
    /// false, with the present drawing kept, where there is no memory for it.
    bool setDensity(UINT dpi, const RECT& workArea);
    /// Fits the frame round the drawing inside `workArea`, starting at `topLeft`, with scroll
    /// bars where it does not fit.
    void placeFrame(POINT topLeft, const RECT& workArea);
    void scrollTo(int x, int y);
    void onScroll(int bar, WPARAM wParam);
    void moveFocus(HWND from, int step);
    std::size_t buttonIndex(HWND button) const;

    void repaintDrawing(std::span<const layout::Rect> areas) override;
    void showButtonCaption(std::size_t index, std::string_view caption) override;
    void showButtonName(std::size_t index, std::string_view name) override;
    void showButtonDescription(std::size_t index, std::string_view description) override;
    void showDrawingName(std::string_view name) override;
    void showDrawingDescription(std::string_view description) override;
    /// In an error box; the box runs its own loop until it is closed.
    void showError(std::string_view message) override;

    model::Compositor m_compositor;
    HWND m_frame = nullptr;
    HWND m_drawing = nullptr;
    std::vector<HWND> m_buttons;
    std::vector<AccessibleTexts> m_buttonTexts;
    AccessibleTexts m_drawingTexts;
    HWND m_lastFocus = nullptr;
    // The drawing, `m_scale` device pixels per layout pixel, as a top-down 32-bit DIB.
    std::vector<std::uint32_t> m_pixels;
    BITMAPINFO m_bitmapInfo{};
    int m_scale = 0;
    UINT m_dpi = 96;
    // One font per button, at the drawing's scale.
    std::vector<HFONT> m_fonts;
    // How far the drawing is scrolled in the view, the drawing's window.
    POINT m_scroll{};
    SIZE m_view{};
    bool m_showingError = false;
    // Made with the drawing's window, which it outlives.
    std::optional<Announcer> m_announcer;
};

} // namespace windows
