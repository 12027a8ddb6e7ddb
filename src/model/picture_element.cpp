/*
 * Keeps a picture's visibility and reports the area to repaint when it changes.
 */
#include "picture_element.h"

#include "element_model.h"

#include <algorithm>

namespace model {

namespace {

// A 50 by 20 rectangle with a 32 by 32 picture gives 32 by 20.
layout::Rect drawnPartOf(const layout::PictureRow& row) {
    const layout::Picture& pic = layout::picture(row.picture);
    return {row.rect.x, row.rect.y, std::min(row.rect.width, pic.width()),
            std::min(row.rect.height, pic.height())};
}

} // namespace

PictureElement::PictureElement(ElementModel& owner, const layout::PictureRow& row)
    : m_owner(owner)
    , m_row(row)
    , m_drawnPart(drawnPartOf(row))
    , m_visible(row.visibleAtLoad) {}

void PictureElement::setVisible(bool visible) {
    if (visible == m_visible)
        return;
    m_visible = visible;
    // Hiding needs the repaint too, to bring back what lies beneath.
    m_owner.markDirty(m_drawnPart);
}

} // namespace model
