#include "application.h"

#include "application_icon.h"
#include "classic_style.h"
#include "display_checks.h"
#include "late_screen_reader.h"
#include "qt_texts.h"
#include "scale_settings.h"

#include "layout/window_layout.h"

#include <QApplication>
#include <QLocale>
#include <QMessageBox>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <langinfo.h>
#include <string>
#include <unistd.h>

namespace qt {

namespace {

// While Qt looks for a display it reports each failed attempt in several lines and then
// aborts; the user gets one line instead and a plain exit code.
void startupMessageHandler(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type != QtFatalMsg)
        return;
    if (message.contains(QLatin1String("platform plugin"))) {
        // Qt tries Wayland first where a Wayland display is named, and X after it; its Wayland
        // platform is a package of its own, so a Wayland desktop without XWayland gets here
        // with its display there.
        const QString available = message.section(QLatin1String("Available platform plugins"), 1);
        if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
            !available.contains(QLatin1String("wayland")))
            exitCannotOpenDisplay("the Wayland display needs Qt's Wayland platform, from the "
                                  "package qt6-wayland (or an X server, such as XWayland)");
        exitCannotOpenDisplay("a graphical display (X11 or Wayland) is needed");
    }
    std::fprintf(stderr, "citac: cannot start: %s\n",
                 qUtf8Printable(message.section(QLatin1Char('\n'), 0, 0)));
    std::fflush(stderr);
    _exit(1);
}

// Qt 6 takes all 8-bit text for UTF-8, but Xlib writes the old-style window title (WM_NAME) in
// the character set of the C library's locale: in C or a Latin-1 locale it stores the title's
// UTF-8 bytes as Latin-1 letters. Later Qt versions switch the character type to UTF-8
// themselves; this does the same (the locale's own UTF-8 variant, else C.UTF-8), so that Xlib
// encodes the title right. Qt's constructor sets the locale from the environment, so this
// comes after it.
void useUtf8CharacterType() {
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
        return;
    const std::string current = std::setlocale(LC_CTYPE, nullptr);
    const std::string utf8 = current.substr(0, current.find_first_of(".@")) + ".UTF-8";
    if (!std::setlocale(LC_CTYPE, utf8.c_str()))
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

} // namespace

Application::Application() {
    // A test harness may already have made the application object; it is used as it is.
    if (QApplication::instance())
        return;
    // Given arguments are never seen by Qt: the program takes none, so none changes its look.
    const QtMessageHandler previous = qInstallMessageHandler(startupMessageHandler);
    settleScaleSettings();
    {
        const DisplayDeadline deadline;
        m_ownApp = std::make_unique<QApplication>(m_argc, m_argv);
    }
    qInstallMessageHandler(previous);
    useUtf8CharacterType();
    requireScreen();
    requireUsableScale();
    reportUnpaintableDisplayOnce();
}

Application::~Application() {
    // Windows first, then the forms they show (stopping a running timer), then the timers.
    m_windows.clear();
    for (const std::function<void()>& release : m_releaseForms)
        release();
    m_timers.clear();
}

void Application::Initialize() {
    // The layout was made for the classic desktop look; no visual styles.
    if (QStyle* classic = classicStyle())
        QApplication::setStyle(classic);
    QApplication::setWindowIcon(applicationIcon());
    QGuiApplication::setDesktopFileName(QStringLiteral(CITAC_APP_ID));
    QApplication::setQuitOnLastWindowClosed(true);
    // Every text of the window is Czech, whatever the desktop's language; Qt tells an assistive
    // technology that asks (AT-SPI's application locale) the default locale.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    loadQtTextsForScreenReaders();
    tellActiveWindowToLateScreenReaders();
}

void Application::adopt(model::Form& form, std::unique_ptr<QtTimerBackend> timers,
                        std::function<void()> release) {
    m_timers.push_back(std::move(timers));
    m_releaseForms.push_back(std::move(release));
    // The window runs the form's ticks as it runs its clicks.
    m_windows.push_back(std::make_unique<FormWindow>(form));
}

void Application::reportBuildFailure(const char* message) {
    m_buildFailed = true;
    // Where even the box cannot be shown, the line says it.
    std::fprintf(stderr, "citac: %s\n", message);
    std::fflush(stderr);
    loadQtTexts();
    QMessageBox::critical(nullptr, toQString(layout::windowLayout().caption),
                          QString::fromUtf8(message));
}

int Application::Run() {
    if (m_buildFailed)
        return 1;
    FormWindow* main = mainWindow();
    if (!main)
        return 0;
    main->show();
    return QApplication::exec();
}

} // namespace qt
