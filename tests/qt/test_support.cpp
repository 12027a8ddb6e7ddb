#include "test_support.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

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

} // namespace apptest
