#pragma once

#include "form_window.h"
#include "model/form.h"
#include "model/text_face.h"
#include "qt_timer_backend.h"

#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QApplication;

namespace qt {

/// The program's one application object: it brings up Qt, builds the windows and runs the
/// event loop until the main window is closed.
class Application {
public:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    /// Application-wide settings: the classic look, the icon, and Qt's own texts (those of the
    /// error box, of the scroll bars' menu and for screen readers) in Czech whatever the
    /// desktop's language, loaded when the first of them is about to appear.
    void Initialize();

    /// Builds a window class `T` from its stored layout into `ref` and shows it in a window; the
    /// first one created becomes the main window. If building fails, the error is shown and
    /// `Run` ends the program with exit code 1.
    template <class T> void CreateForm(std::unique_ptr<T>& ref) {
        try {
            auto timers = std::make_unique<QtTimerBackend>();
            ref = std::make_unique<T>(model::faceTextMeasure(), *timers);
            adopt(*ref, std::move(timers), [&ref] { ref.reset(); });
        } catch (const std::exception& e) {
            reportBuildFailure(e.what());
        } catch (...) {
            reportBuildFailure("Unknown error");
        }
    }

    /// Shows the main window and runs the event loop; returns the exit code once the window has
    /// been closed.
    int Run();

    FormWindow* mainWindow() const { return m_windows.empty() ? nullptr : m_windows.front().get(); }

private:
    void adopt(model::Form& form, std::unique_ptr<QtTimerBackend> timers,
               std::function<void()> release);
    void reportBuildFailure(const char* message);

    // QApplication keeps a reference to argc, so both live as long as it does.
    int m_argc = 1;
    char m_programName[6] = "citac";
    char* m_argv[2] = {m_programName, nullptr};
    std::unique_ptr<QApplication> m_ownApp;
    // One entry per window built, in the order built; the first window is the main window.
    std::vector<std::unique_ptr<QtTimerBackend>> m_timers;
    std::vector<std::function<void()>> m_releaseForms;
    std::vector<std::unique_ptr<FormWindow>> m_windows;
    bool m_buildFailed = false;
};

} // namespace qt
