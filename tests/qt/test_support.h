#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <functional>

class QMessageBox;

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

} // namespace apptest
