#include "test_support.h"

#include "qt/element_painter.h"

#include <QApplication>
#include <QBackingStore>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <memory>

namespace apptest {

QColor windowColour() {
    return QColor(212, 208, 200);
}

int pixelsNear(const QImage& image, const QRect& rect, const QColor& colour, int tolerance) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - colour.red()) <= tolerance &&
                std::abs(p.green() - colour.green()) <= tolerance &&
                std::abs(p.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    return count;
}

int pixelsEqual(const QImage& image, const QRect& rect, const QColor& colour) {
    return pixelsNear(image, rect, colour, 0);
}

QPointer<QTimer> whenBoxAppears(std::function<void(QMessageBox*)> inspect, QMessageBox* known) {
    auto* poll = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, tries, inspect, known] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box != known && box->isVisible()) {
            poll->stop();
            inspect(box);
            box->done(QMessageBox::Ok);
            poll->deleteLater();
        } else if (++*tries > 250) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(20);
    return poll;
}

int visibleBoxes() {
    int count = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(widget) && widget->isVisible())
            ++count;
    return count;
}

QImage painted(const model::ElementModel& elements, int scale) {
    qt::ElementPainter painter(elements, scale);
    QImage image(painter.size() * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    QPainter onImage(&image);
    painter.paint(onImage, QRect(QPoint(0, 0), painter.size()));
    return image;
}

QImage onScreen(QWidget& widget) {
    QCoreApplication::sendPostedEvents();
    QWidget& window = *widget.window();
    // The buffer the window is painted in and shown from; on the platforms the tests run on it
    // is an image.
    QBackingStore* const store = window.backingStore();
    const QPaintDevice* device = store ? store->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return QImage();
    const QImage& buffer = *static_cast<const QImage*>(device);
    const qreal ratio = buffer.devicePixelRatio();
    const QPoint at = widget.mapTo(&window, QPoint(0, 0));
    const QRect part(qRound(at.x() * ratio), qRound(at.y() * ratio), qRound(widget.width() * ratio),
                     qRound(widget.height() * ratio));
    QImage shown = buffer.copy(part).convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(ratio);
    return shown;
}

QImage withoutButtons(QImage image, const std::vector<QPushButton*>& buttons) {
    QPainter painter(&image);
    for (const QPushButton* button : buttons)
        painter.fillRect(button->geometry(), Qt::black);
    return image;
}

QImage rendered(QWidget& widget, int ratio) {
    QImage image(widget.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    widget.render(&image, QPoint(), QRegion(), {});
    return image;
}

} // namespace apptest
