#pragma once

#include "model/timer.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <functional>

class QMessageBox;

namespace apptest {

/// A timer backend driven by hand: the test decides whether a timer is to be had and when a
/// tick comes.
class FakeTimerBackend : public model::TimerBackend {
public:
    bool start(int intervalMs, std::function<void()> onTick) override;
    void stop() override;
    void tick() const;

    bool available = true;
    bool running = false;
    int starts = 0;
    int lastInterval = 0;

private:
    std::function<void()> m_onTick;
};

/// The window colour, (212,208,200).
QColor windowColour();

/// Pixels inside `rect` close to `colour` (within a small distance per channel).
int pixelsNear(const QImage& image, const QRect& rect, const QColor& colour, int tolerance = 40);
int pixelsEqual(const QImage& image, const QRect& rect, const QColor& colour);

/// Calls `inspect` with the first modal message box other than `known` once it is up, then
/// closes the box. Gives up after a few seconds so that a missing box fails the test instead of
/// hanging it. Returns the watch, so that a test can stop it when no box is to come.
QPointer<QTimer> whenBoxAppears(std::function<void(QMessageBox*)> inspect,
                                QMessageBox* known = nullptr);

/// Message boxes on screen now.
int visibleBoxes();

int runElementPainterTest(int argc, char** argv);
int runFormWindowTest(int argc, char** argv);
int runQtTimerBackendTest(int argc, char** argv);
int runApplicationTest(int argc, char** argv);
int runAccessibilityTest(int argc, char** argv);

} // namespace apptest
