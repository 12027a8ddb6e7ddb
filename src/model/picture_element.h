#pragma once

#include "layout/element_rows.h"
#include "layout/picture.h"

#include <string_view>

namespace model {

class ElementModel;

/// A fixed rectangle that shows one catalogue picture while it is visible.
class PictureElement {
public:
    PictureElement(ElementModel& owner, const layout::PictureRow& row);

    const layout::Rect& rect() const { return m_row.rect; }
    const layout::Picture& picture() const { return layout::picture(m_row.picture); }
    layout::PictureId pictureId() const { return m_row.picture; }

    /// The part of the rectangle the picture covers: never stretched, clipped to the rectangle.
    const layout::Rect& drawnPart() const { return m_drawnPart; }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

private:
    ElementModel& m_owner;
    const layout::PictureRow& m_row;
    // Neither the rectangle nor the picture ever changes, and every repaint asks for it.
    layout::Rect m_drawnPart;
    bool m_visible;
};

} // namespace model
