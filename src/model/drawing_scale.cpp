#include "drawing_scale.h"

#include "layout/window_layout.h"

#include <algorithm>
#include <cmath>

namespace model {

int drawingScale(double devicePixelRatio, int screenWidth, int screenHeight) {
    const layout::WindowLayout& stored = layout::windowLayout();
    const double drawingPixels = double(stored.drawingWidth) * stored.drawingHeight;
    const double shownPixels =
        screenWidth > 0 && screenHeight > 0 ? double(screenWidth) * screenHeight : 0.0;
    const int byScreen = int(std::sqrt(shownPixels / drawingPixels));
    // Bounded before rounding: the ratio may be any number a user sets, or none at all.
    if (!(devicePixelRatio > 0))
        devicePixelRatio = 1;
    const int nearest = int(std::lround(std::min(devicePixelRatio, double(maxDrawingScale))));
    return std::max(1, std::min(nearest, byScreen));
}

} // namespace model
