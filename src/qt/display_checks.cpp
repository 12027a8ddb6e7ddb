#include "display_checks.h"

#include <QGuiApplication>
#include <QScreen>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace qt {

void exitCannotOpenDisplay(const char* reason) {
    std::fprintf(stderr, "citac: cannot open the display: %s\n", reason);
    std::fflush(stderr);
    // Qt's objects are still alive, and tearing them down could end in Qt's own abort.
    _exit(1);
}

namespace {

/// Far more than any display takes to answer (a few milliseconds), also on a loaded machine.
constexpr std::chrono::seconds answerLimit{5};

} // namespace

DisplayDeadline::DisplayDeadline()
    : m_watch([this] {
        std::unique_lock lock(m_mutex);
        if (!m_answered.wait_for(lock, answerLimit, [this] { return m_done; }))
            exitCannotOpenDisplay(
                ("it did not answer within " + std::to_string(answerLimit.count()) + " seconds")
                    .c_str());
    }) {}

DisplayDeadline::~DisplayDeadline() {
    {
        const std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_answered.notify_one();
    m_watch.join();
}

void requireScreen() {
    if (QGuiApplication::primaryScreen())
        return;
    const QString reason =
        QStringLiteral("the platform \"%1\" has no screen").arg(QGuiApplication::platformName());
    exitCannotOpenDisplay(qUtf8Printable(reason));
}

namespace {

QtMessageHandler nextHandler = nullptr;
std::atomic<bool> unpaintable = false;

bool isPaintWarning(const QString& message) {
    return message.startsWith(QLatin1String("QPainter::")) ||
           message.startsWith(QLatin1String("QWidget::paintEngine"));
}

void paintWarningFilter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtWarningMsg && isPaintWarning(message)) {
        // Qt's first word of it: the window's buffer has no paint engine for the display's pixels.
        if (message.startsWith(
                QLatin1String("QPainter::begin: Paint device returned engine == 0")) &&
            !unpaintable.exchange(true)) {
            const QScreen* screen = QGuiApplication::primaryScreen();
            std::fprintf(stderr,
                         "citac: the display cannot show the drawing: Qt cannot paint in its "
                         "%d-bit colours\n",
                         screen ? screen->depth() : 0);
            std::fflush(stderr);
        }
        if (unpaintable)
            return;
    }
    nextHandler(type, context, message);
}

} // namespace

void reportUnpaintableDisplayOnce() {
    nextHandler = qInstallMessageHandler(paintWarningFilter);
}

} // namespace qt
