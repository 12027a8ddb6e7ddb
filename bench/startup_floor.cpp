// The least a Qt Widgets program does to show a window like the counter's: the same size, style,
// window colour and title, and the same two push buttons with their captions in the same fonts,
// shown. It draws nothing else, so what the counter pays beyond it is the counter's own work.
// With the argument "bare" it shows no buttons, and so never loads a font.
#include "layout/window_layout.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>
#include <QWidget>

#include <cstring>

namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

int main(int argc, char** argv) {
    const bool bare = argc > 1 && std::strcmp(argv[1], "bare") == 0;
    QApplication app(argc, argv);
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(style);
    const layout::WindowLayout& stored = layout::windowLayout();
    QWidget window;
    window.setWindowTitle(fromUtf8(stored.caption));
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window,
                     QColor(stored.background.r, stored.background.g, stored.background.b));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.resize(stored.outerBounds.width, stored.outerBounds.height);
    if (!bare) {
        for (const layout::ButtonRow& row : layout::buttonRows()) {
            auto* button = new QPushButton(fromUtf8(row.caption), &window);
            button->setGeometry(row.rect.x, row.rect.y, row.rect.width, row.rect.height);
            // The face the counter draws every text in.
            QFont font(QStringLiteral("DejaVu Sans"));
            font.setPixelSize(row.font.pixelHeight);
            font.setBold(row.font.bold);
            button->setFont(font);
        }
    }
    window.show();
    return app.exec();
}
