/*
 * Draws the program's icon from a text picture compiled into the source. Each character of a row
 * is one pixel, and its position in the palette becomes the pixel's index in an 8-bit indexed
 * image. Static assertions check the picture and the palette at compile time, so the drawing loop
 * needs no error path. The image is built anew on each call, while the icon made from it is kept.
 */
#include "application_icon.h"

#include <QPixmap>

#include <array>
#include <string_view>

namespace host {

namespace {

struct PaletteEntry {
    char key;
    QRgb colour;
};

// Classic 16-colour entries only; '.' is the transparent part of the icon.
constexpr PaletteEntry palette[] = {
    {'.', 0x00000000},
    {'#', 0xff000000}, // black frame
    {'w', 0xffffffff}, // white inside
    {'r', 0xffff0000}, // a bit at 1
    {'g', 0xff008000}, // a bit at 0
    {'b', 0xff0000ff}, // the clock
};

// A counter box showing d c b a = 1 0 1 0 over the clock wave that drives it.
constexpr std::array<std::string_view, iconSize> picture = {
    "................................", //
    "................................", //
    "################################", //
    "#wwwwwwwwwwwwwwwwwwwwwwwwwwwwww#", //
    "#wwwwwwwwwwwwwwwwwwwwwwwwwwwwww#", //
    "#wwwwwwwwwwwwwwwwwwwwwwwwwwwwww#", //
    "#wwwwwwwwwwwwwwwwwwwwwwwwwwwwww#", //
    "#wwrrrrrwwgggggwwrrrrrwwgggggww#", //
    "#wwrrrrrwwgggggwwrrrrrwwgggggww#", //
    "#wwrrrrrwwgggggwwrrrrrwwgggggww#", //
    "#wwrrrrrwwgggggwwrrrrrwwgggggww#", //
    "#wwrrrrrwwgggggwwrrrrrwwgggggww#", //
    "#wwrrrrrwwgggggwwrrrrrwwgggggww#", //
    "#wwrrrrrwwgggggwwrrrrrwwgggggww#", //
    "#wwrrrrrwwgggggwwrrrrrwwgggggww#", //
    "#wwrrrrrwwgggggwwrrrrrwwgggggww#", //
    "#wwrrrrrwwgggggwwrrrrrwwgggggww#", //
    "#wwwwwwwwwwwwwwwwwwwwwwwwwwwwww#", //
    "#wwwwwwwwwwwwwwwwwwwwwwwwwwwwww#", //
    "#wwwwwwwwwwwwwwwwwwwwwwwwwwwwww#", //
    "#wbbbbbwwwbbbbbwwwbbbbbwwwbbbbw#", //
    "#wbwwwbwwwbwwwbwwwbwwwbwwwbwwww#", //
    "#wbwwwbwwwbwwwbwwwbwwwbwwwbwwww#", //
    "#wbwwwbwwwbwwwbwwwbwwwbwwwbwwww#", //
    "#wbwwwbwwwbwwwbwwwbwwwbwwwbwwww#", //
    "#wbwwwbwwwbwwwbwwwbwwwbwwwbwwww#", //
    "#wbwwwbbbbbwwwbbbbbwwwbbbbbwwww#", //
    "#wwwwwwwwwwwwwwwwwwwwwwwwwwwwww#", //
    "#wwwwwwwwwwwwwwwwwwwwwwwwwwwwww#", //
    "################################", //
    "................................", //
    "................................", //
};

// The position in `palette` is the pixel value itself: 'w' gives 2. An unknown key gives -1, which
// the assertion below keeps out of the image.
constexpr int colourIndex(char key) {
    for (int i = 0; i < int(std::size(palette)); ++i)
        if (palette[i].key == key)
            return i;
    return -1;
}

// Also catches a missing row: the array would fill it with an empty string, whose size is 0, not
// 32.
constexpr bool isWellFormed() {
    for (std::string_view row : picture) {
        if (row.size() != std::size_t(iconSize))
            return false;
        for (char key : row)
            if (colourIndex(key) < 0)
                return false;
    }
    return true;
}
static_assert(isWellFormed(), "every row is 32 pixels wide and uses only palette keys");
static_assert(std::size(palette) <= 16, "the icon has at most 16 colours");

} // namespace

QImage applicationIconImage() {
    QImage image(iconSize, iconSize, QImage::Format_Indexed8);
    QList<QRgb> colours;
    for (const PaletteEntry& entry : palette)
        colours.append(entry.colour);
    // The colour table has to be in place before the loop, since `setPixel` on an indexed image
    // takes only indexes that the table holds.
    image.setColorTable(colours);
    // A new `QImage` starts with undefined pixels, so the transparent ones are written too, as
    // index 0.
    for (int y = 0; y < iconSize; ++y)
        for (int x = 0; x < iconSize; ++x)
            image.setPixel(x, y, uint(colourIndex(picture[std::size_t(y)][std::size_t(x)])));
    return image;
}

// The first call must come after the application object exists, because a `QPixmap` needs it.
QIcon applicationIcon() {
    // Made once: the application and each window show the same one.
    static const QIcon icon(QPixmap::fromImage(applicationIconImage()));
    return icon;
}

} // namespace host
