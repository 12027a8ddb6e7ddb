#pragma once

#include <QIcon>
#include <QImage>
#include <QPointF>
#include <QRgb>

#include <span>
#include <vector>

namespace qt {

/// The icon is designed on a square of this many units; at this many pixels one unit is a pixel.
inline constexpr int iconSize = 32;

/// One shape of the icon's design, in design units, painted in order over a transparent square.
struct IconShape {
    enum class Kind {
        Fill, ///< a filled rectangle between two corners
        Line, ///< a line one unit wide through the centres of its pixels, square at the ends
    };
    Kind kind;
    QRgb colour;
    std::vector<QPointF> points;
};

/// The design: a counter box with four bits over the clock wave that drives it.
std::span<const IconShape> iconDesign();

/// The design drawn on a square of `size` pixels in at most 16 colours, every shape snapped to
/// whole pixels (lines stay at least one pixel wide) so that no size is blurred.
QImage applicationIconImage(int size = iconSize);
QIcon applicationIcon();

} // namespace qt
