// Draws the desktop program's drawing of given states, as the page's pixel test compares them:
// the counter's window class painted by the Qt host's painter on the offscreen platform.
//
// Usage: desktop_reference STATE...
// A state is a list of steps from start-up, separated by commas: "load" (nothing), "c<n>" (n
// clicks on the input button), "r" (a click on the reset button), "t" (the tick of Timer1);
// "@<scale>" after it draws it at that many device pixels per pixel (1 without).
// Prints one JSON line per state: the drawing's RGB pixels (base64) and the rectangles and fonts
// of the texts and buttons.
#include "fake_timer_backend.h"

#include "citac/tform1.h"
#include "layout/window_layout.h"
#include "model/text_face.h"
#include "qt/element_painter.h"

#include <QApplication>
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QStringList>

#include <cstdio>

namespace {

void run(citac::TForm1& form, testsupport::FakeTimerBackend& timers, const QString& steps) {
    for (const QString& step : steps.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("load"))
            continue;
        if (step == QLatin1String("r")) {
            form.Button1.click();
        } else if (step == QLatin1String("t")) {
            timers.tick();
        } else if (step.startsWith(QLatin1Char('c'))) {
            bool number = false;
            const int clicks = step.mid(1).toInt(&number);
            if (!number)
                throw std::invalid_argument("bad step " + step.toStdString());
            for (int i = 0; i < clicks; ++i)
                form.BitBtn1.click();
        } else {
            throw std::invalid_argument("bad step " + step.toStdString());
        }
    }
}

QJsonObject rectObject(const layout::Rect& rect, layout::Font font) {
    return {
        {"x",           rect.x          },
        {"y",           rect.y          },
        {"width",       rect.width      },
        {"height",      rect.height     },
        {"pixelHeight", font.pixelHeight},
        {"bold",        font.bold       }
    };
}

QJsonObject reference(const QString& state) {
    const QStringList parts = state.split(QLatin1Char('@'));
    const QString steps = parts.front();
    const int scale = parts.size() > 1 ? parts.back().toInt() : 1;
    if (scale < 1)
        throw std::invalid_argument("bad scale in " + state.toStdString());
    testsupport::FakeTimerBackend timers;
    citac::TForm1 form(model::faceTextMeasure(), timers);
    run(form, timers, steps);
    form.elements().takeDirty();
    // Painted as the desktop's window paints, into an image of the scale's device pixels.
    qt::ElementPainter painter(form.elements(), scale);
    QImage drawn(painter.size() * scale, QImage::Format_RGB32);
    drawn.setDevicePixelRatio(scale);
    {
        QPainter onImage(&drawn);
        painter.paint(onImage, QRect(QPoint(0, 0), painter.size()));
    }
    const QImage image = drawn.convertToFormat(QImage::Format_RGB888);
    QByteArray rgb;
    for (int y = 0; y < image.height(); ++y)
        rgb.append(reinterpret_cast<const char*>(image.constScanLine(y)), image.width() * 3);

    QJsonArray texts;
    for (std::size_t number = 1; number <= layout::textRows().size(); ++number) {
        const model::TextElement& text = form.elements().label(int(number));
        QJsonObject entry = rectObject(text.rect(), text.font());
        entry["caption"] = QString::fromStdString(text.caption());
        entry["transparent"] = text.isTransparent();
        texts.append(entry);
    }
    QJsonArray buttons;
    for (const layout::ButtonRow& row : layout::buttonRows())
        buttons.append(rectObject(row.rect, row.font));
    return {
        {"steps",   steps                              },
        {"scale",   scale                              },
        {"width",   image.width()                      },
        {"height",  image.height()                     },
        {"rgb",     QString::fromLatin1(rgb.toBase64())},
        {"texts",   texts                              },
        {"buttons", buttons                            }
    };
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList states = app.arguments().mid(1);
    if (states.isEmpty()) {
        std::fputs("usage: desktop_reference STATE...\n", stderr);
        return 2;
    }
    try {
        for (const QString& steps : states) {
            const QByteArray line = QJsonDocument(reference(steps)).toJson(QJsonDocument::Compact);
            std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
            std::fputc('\n', stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "desktop_reference: %s\n", e.what());
        return 2;
    }
    return 0;
}
