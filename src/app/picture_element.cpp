/*
 * Tracks whether a picture is shown and, on a real change, marks dirty just the part its pixels
 * cover.
 */
#include "picture_element.h"

#include "element_model.h"

#include <algorithm>

namespace app {

PictureElement::PictureElement(ElementModel& owner, const layout::PictureRow& row)
    : m_owner(owner)
    , m_row(row)
    , m_visible(row.visibleAtLoad) {}

layout::Rect PictureElement::drawnPart() const {
    const layout::Picture& pic = picture();
    // A 20-wide rectangle holding a 16-wide picture gives width 16.
    return {m_row.rect.x, m_row.rect.y, std::min(m_row.rect.width, pic.width()),
            std::min(m_row.rect.height, pic.height())};
}

void PictureElement::setVisible(bool visible) {
    if (visible == m_visible)
        return;
    m_visible = visible;
    m_owner.markDirty(drawnPart());
}

} // namespace app
