// Writes the program's icon for the desktop from the one design in application_icon.cpp: a PNG
// drawn pixel-aligned at one size, or the scalable SVG of the same shapes, so the installed icons
// cannot drift from the window icon.
// Usage: citac_write_icons SIZE OUTPUT.png | citac_write_icons svg OUTPUT.svg

#include "qt/application_icon.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

QString colourName(QRgb colour) {
    return QString::asprintf("#%02x%02x%02x", qRed(colour), qGreen(colour), qBlue(colour));
}

QString point(const QPointF& p) {
    return QString::number(p.x()) + ' ' + QString::number(p.y());
}

// Lines are drawn as the PNGs draw them: one unit wide, square ends, sharp corners; crisp edges
// keep renderers from smoothing the whole-unit shapes.
QByteArray iconSvg() {
    QString svg =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                       "viewBox=\"0 0 %1 %1\" shape-rendering=\"crispEdges\">\n")
            .arg(qt::iconSize);
    for (const qt::IconShape& shape : qt::iconDesign()) {
        const std::vector<QPointF>& points = shape.points;
        if (shape.kind == qt::IconShape::Kind::Fill) {
            const QPointF size = points[1] - points[0];
            svg += QStringLiteral(
                       "  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
                       .arg(points[0].x())
                       .arg(points[0].y())
                       .arg(size.x())
                       .arg(size.y())
                       .arg(colourName(shape.colour));
            continue;
        }
        QString path = "M" + point(points[0]);
        for (std::size_t i = 1; i < points.size(); ++i)
            path += " L" + point(points[i]);
        svg += QStringLiteral("  <path d=\"%1\" fill=\"none\" stroke=\"%2\" stroke-width=\"1\" "
                              "stroke-linecap=\"square\" stroke-linejoin=\"miter\"/>\n")
                   .arg(path, colourName(shape.colour));
    }
    svg += "</svg>\n";
    return svg.toUtf8();
}

bool writeSvg(const char* path) {
    QFile file(QString::fromLocal8Bit(path));
    const QByteArray svg = iconSvg();
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(svg) == svg.size();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE OUTPUT.png | %s svg OUTPUT.svg\n", argv[0], argv[0]);
        return 2;
    }
    bool written = false;
    if (std::strcmp(argv[1], "svg") == 0) {
        written = writeSvg(argv[2]);
    } else {
        const int size = std::atoi(argv[1]);
        if (size < 16 || size > 1024) {
            std::fprintf(stderr, "%s: the size must be 16 to 1024 pixels\n", argv[0]);
            return 2;
        }
        written = qt::applicationIconImage(size).save(QString::fromLocal8Bit(argv[2]), "PNG");
    }
    if (!written) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
