#include "application_icon.h"

#include <QList>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace qt {

namespace {

constexpr QRgb transparent = 0x00000000;
constexpr QRgb black = 0xff000000; // the frame
constexpr QRgb white = 0xffffffff; // the inside
constexpr QRgb red = 0xffff0000;   // a bit at 1
constexpr QRgb green = 0xff008000; // a bit at 0
constexpr QRgb blue = 0xff0000ff;  // the clock

// Classic 16-colour entries only, transparent first.
constexpr QRgb palette[] = {transparent, black, white, red, green, blue};
static_assert(std::size(palette) <= 16, "the icon has at most 16 colours");

// d c b a = 1 0 1 0 in a box, over three and a half periods of the clock.
const std::vector<IconShape> design = {
    {IconShape::Kind::Fill, white, {{0, 2}, {32, 30}}                                              },
    {IconShape::Kind::Line,
     black,                        {{0.5, 2.5}, {31.5, 2.5}, {31.5, 29.5}, {0.5, 29.5}, {0.5, 2.5}}},
    {IconShape::Kind::Fill, red,   {{3, 7}, {8, 17}}                                               },
    {IconShape::Kind::Fill, green, {{10, 7}, {15, 17}}                                             },
    {IconShape::Kind::Fill, red,   {{17, 7}, {22, 17}}                                             },
    {IconShape::Kind::Fill, green, {{24, 7}, {29, 17}}                                             },
    {IconShape::Kind::Line,
     blue,                         {{2.5, 26.5},
      {2.5, 20.5},
      {6.5, 20.5},
      {6.5, 26.5},
      {10.5, 26.5},
      {10.5, 20.5},
      {14.5, 20.5},
      {14.5, 26.5},
      {18.5, 26.5},
      {18.5, 20.5},
      {22.5, 20.5},
      {22.5, 26.5},
      {26.5, 26.5},
      {26.5, 20.5},
      {29.5, 20.5}}                                                                      },
};

// Maps the design to pixels: a start rounds to the nearest pixel edge and a length to whole
// pixels (halves down, never below one), so parts of one size stay one size and no line vanishes.
class PixelGrid {
public:
    explicit PixelGrid(int size)
        : m_scale(double(size) / iconSize)
        , m_lineWidth(length(1)) {}

    int edge(double units) const { return int(std::floor(units * m_scale + 0.5)); }
    int length(double units) const { return std::max(1, int(std::ceil(units * m_scale - 0.5))); }
    int lineWidth() const { return m_lineWidth; }
    // The first pixel of a line whose centre lies at `units`.
    int lineStart(double units) const {
        return int(std::floor(units * m_scale - m_lineWidth / 2.0 + 0.5));
    }

private:
    double m_scale;
    int m_lineWidth;
};

void fillPixels(QImage& image, int left, int top, int right, int bottom, uint colour) {
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
        for (int x = std::max(0, left); x < std::min(right, image.width()); ++x)
            image.setPixel(x, y, colour);
}

void paintShape(QImage& image, const PixelGrid& grid, const IconShape& shape) {
    const uint colour =
        uint(std::find(std::begin(palette), std::end(palette), shape.colour) - palette);
    const std::vector<QPointF>& points = shape.points;
    if (shape.kind == IconShape::Kind::Fill) {
        const int left = grid.edge(points[0].x());
        const int top = grid.edge(points[0].y());
        fillPixels(image, left, top, left + grid.length(points[1].x() - points[0].x()),
                   top + grid.length(points[1].y() - points[0].y()), colour);
        return;
    }
    // Each segment runs along one axis; both ends are squared off by half the width.
    const int width = grid.lineWidth();
    for (std::size_t i = 1; i < points.size(); ++i) {
        const int x0 = grid.lineStart(points[i - 1].x());
        const int y0 = grid.lineStart(points[i - 1].y());
        const int x1 = grid.lineStart(points[i].x());
        const int y1 = grid.lineStart(points[i].y());
        fillPixels(image, std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + width,
                   std::max(y0, y1) + width, colour);
    }
}

} // namespace

std::span<const IconShape> iconDesign() {
    return design;
}

QImage applicationIconImage(int size) {
    QImage image(size, size, QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(std::begin(palette), std::end(palette)));
    image.fill(0);
    const PixelGrid grid(size);
    for (const IconShape& shape : design)
        paintShape(image, grid, shape);
    return image;
}

QIcon applicationIcon() {
    // Made once: the application and each window show the same one.
    static const QIcon icon(QPixmap::fromImage(applicationIconImage()));
    return icon;
}

} // namespace qt
