// Writes the program's icon as a PNG at one of the sizes a desktop asks for, from the one design
// in application_icon.cpp, so the installed icons cannot drift from the window icon.
// Usage: citac_write_icons SIZE OUTPUT.png

#include "host/application_icon.h"

#include <QImage>
#include <QList>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The design is scaled by the largest whole factor that fits and centred on a transparent square,
// so every source pixel becomes a sharp block of one colour and the palette stays the same.
QImage renderIcon(int size) {
    const QImage design = host::applicationIconImage();
    QList<QRgb> colours = design.colorTable();
    int transparent = int(colours.indexOf(qRgba(0, 0, 0, 0)));
    if (transparent < 0) {
        transparent = int(colours.size());
        colours.append(qRgba(0, 0, 0, 0));
    }

    QImage image(size, size, QImage::Format_Indexed8);
    image.setColorTable(colours);
    image.fill(uint(transparent));
    const int factor = size / host::iconSize;
    const int offset = (size - factor * host::iconSize) / 2;
    for (int y = 0; y < factor * host::iconSize; ++y)
        for (int x = 0; x < factor * host::iconSize; ++x)
            image.setPixel(offset + x, offset + y, uint(design.pixelIndex(x / factor, y / factor)));
    return image;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SIZE OUTPUT.png\n", argv[0]);
        return 2;
    }
    const int size = std::atoi(argv[1]);
    if (size < host::iconSize) {
        std::fprintf(stderr, "%s: the size must be at least %d\n", argv[0], host::iconSize);
        return 2;
    }
    if (!renderIcon(size).save(QString::fromLocal8Bit(argv[2]), "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
