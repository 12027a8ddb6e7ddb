// Writes docs/texts-side-by-side.png: the window's texts as Qt draws them (QPainter, the installed
// DejaVu Sans at the same pixel size, as the program showed them before it drew its own) beside
// the program's own drawing of them, in the state after eleven clicks on the input button (five
// pulses, outputs d c b a = 0 1 0 1, the input at 1), at scales 1 to 3. Each scale is enlarged
// by a whole factor to six device pixels a layout pixel, so every pixel is a sharp square.
//
// Usage: texts_side_by_side OUTPUT.png   (on any Qt platform, offscreen too)
#include "citac/tform1.h"
#include "layout/window_layout.h"
#include "model/text_face.h"
#include "qt/element_painter.h"
#include "qt/qt_timer_backend.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr int clicks = 11;
constexpr int enlarged = 6; // device pixels a layout pixel, at every scale
constexpr int gap = 12;
constexpr int captionHeight = 22;

// The parts of the window that hold texts, in layout pixels: the counter with its outputs, the
// input's name by its wire, and the diagram's lane names.
const QRect parts[] = {
    {8,  12,  160, 104},
    {16, 226, 48,  32 },
    {36, 306, 30,  136},
};

// The drawing at `scale` with each text over the window colour drawn by Qt instead.
QImage drawnByQt(const citac::TForm1& form, const QImage& drawing, int scale) {
    QImage image = drawing.copy();
    image.setDevicePixelRatio(1);
    QPainter painter(&image);
    for (const layout::TextRow& row : layout::textRows()) {
        const model::TextElement& text = form.elements().label(layout::elementNumber(row.name));
        if (text.isTransparent())
            continue;
        const QRect rect(qt::toQRect(text.rect()).topLeft() * scale,
                         qt::toQRect(text.rect()).size() * scale);
        painter.fillRect(rect, qt::toQColor(layout::windowLayout().background));
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(text.font().pixelHeight * scale);
        font.setBold(text.font().bold);
        painter.setFont(font);
        painter.setPen(qt::toQColor(text.colour()));
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop, qt::toQString(text.caption()));
    }
    return image;
}

QImage part(const QImage& image, const QRect& layoutRect, int scale) {
    const QRect device(layoutRect.topLeft() * scale, layoutRect.size() * scale);
    const int zoom = enlarged / scale;
    return image.copy(device).scaled(device.size() * zoom, Qt::IgnoreAspectRatio,
                                     Qt::FastTransformation);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: texts_side_by_side OUTPUT.png\n");
        return 2;
    }
    qt::QtTimerBackend timers;
    citac::TForm1 form(model::faceTextMeasure(), timers);
    for (int i = 0; i < clicks; ++i)
        form.BitBtn1.click();

    int width = gap;
    int rowHeight = 0;
    for (const QRect& p : parts) {
        width += 2 * (p.width() * enlarged + gap);
        rowHeight = std::max(rowHeight, p.height() * enlarged);
    }
    const int scales = 3;
    QImage sheet(width, gap + scales * (captionHeight + rowHeight + gap), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    QFont captionFont(QStringLiteral("DejaVu Sans"));
    captionFont.setPixelSize(14);
    painter.setFont(captionFont);
    for (int scale = 1; scale <= scales; ++scale) {
        qt::ElementPainter drawing(form.elements(), scale);
        QImage own = drawing.image().copy();
        own.setDevicePixelRatio(1);
        const QImage qtTexts = drawnByQt(form, own, scale);
        const std::pair<const QImage*, const char*> shownBy[] = {
            {&qtTexts, "Qt"      },
            {&own,     "Čítač"}
        };
        const int top = gap + (scale - 1) * (captionHeight + rowHeight + gap);
        int x = gap;
        for (const QRect& p : parts) {
            for (const auto& [image, who] : shownBy) {
                const QImage shown = part(*image, p, scale);
                painter.setPen(Qt::black);
                painter.drawText(QRect(x, top, shown.width(), captionHeight),
                                 Qt::AlignLeft | Qt::AlignVCenter,
                                 QStringLiteral("%1, scale %2 ×%3")
                                     .arg(QString::fromUtf8(who))
                                     .arg(scale)
                                     .arg(enlarged / scale));
                painter.drawImage(x, top + captionHeight, shown);
                x += shown.width() + gap;
            }
        }
    }
    painter.end();
    if (!sheet.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "texts_side_by_side: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
