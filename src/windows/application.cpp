#include "application.h"

#include "form_window.h"
#include "wide_text.h"

#include "layout/window_layout.h"

#include <commctrl.h>

#include <exception>
#include <new>
#include <string>

namespace windows {

namespace {

void reportStartFailure(const std::wstring& reason) {
    const std::wstring text = L"Čítač nelze spustit: " + reason;
    MessageBoxW(nullptr, text.c_str(), wide(layout::windowLayout().caption).c_str(),
                MB_OK | MB_ICONERROR);
}

int messageLoop() {
    MSG message;
    BOOL got;
    while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
        if (got == -1)
            return 1;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return int(message.wParam);
}

} // namespace

int runWindow(HINSTANCE instance, int showCommand,
              const std::function<std::unique_ptr<model::Form>()>& build) {
    // The buttons are common controls 6 (the manifest asks for them).
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    int exitCode = 1;
    try {
        const std::unique_ptr<model::Form> form = build();
        FormWindow window(*form, instance);
        window.show(showCommand);
        exitCode = messageLoop();
    } catch (const std::bad_alloc&) {
        reportStartFailure(L"není dost paměti.");
    } catch (const std::exception& e) {
        reportStartFailure(wide(e.what()));
    } catch (...) {
        reportStartFailure(L"neznámá chyba.");
    }
    return exitCode;
}

} // namespace windows
