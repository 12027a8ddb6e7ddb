#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <functional>
#include <vector>

class QMessageBox;
class QPushButton;
class QWidget;

namespace model {
class ElementModel;
}

namespace apptest {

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

/// The whole drawing of `elements` as the window's painter paints it into a fresh image of
/// `scale` device pixels per layout pixel.
QImage painted(const model::ElementModel& elements, int scale = 1);

/// What `widget` shows in its window's buffer, in device pixels, once the paints pending are
/// done: read back from the screen, as a screenshot is, not painted anew.
QImage onScreen(QWidget& widget);

/// `image` with the buttons' places filled black: they lie over the drawing on screen.
QImage withoutButtons(QImage image, const std::vector<QPushButton*>& buttons);

/// What `widget` paints itself, without its children, into a fresh image of `ratio` device
/// pixels per pixel.
QImage rendered(QWidget& widget, int ratio = 1);

} // namespace apptest
