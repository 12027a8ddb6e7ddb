#pragma once

#include <QIcon>
#include <QImage>

namespace host {

inline constexpr int iconSize = 32;

/// The program's icon: a counter box with four bits and a clock wave, 32 × 32 in 16 colours.
QImage applicationIconImage();
QIcon applicationIcon();

} // namespace host
