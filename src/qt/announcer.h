#pragma once

#include <QWidget>

namespace qt {

/// Has a screen reader read a text out at once, whatever has the focus. To an assistive
/// technology it is a notification that appears with the text; on screen it never shows.
class Announcer : public QWidget {
    Q_OBJECT

public:
    explicit Announcer(QWidget* parent);

    void announce(const QString& text);
};

} // namespace qt
