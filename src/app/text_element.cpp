#include "text_element.h"

#include "element_model.h"

#include <algorithm>

namespace app {

TextElement::TextElement(ElementModel& owner, const layout::TextRow& row,
                         const TextMeasure& measure)
    : m_owner(owner)
    , m_row(row)
    , m_measure(measure)
    , m_caption(row.caption)
    , m_rect{row.rect.x, row.rect.y, measure(row.caption, row.font), row.rect.height}
    , m_previousCaption(m_caption)
    , m_previousWidth(m_rect.width) {}

void TextElement::setCaption(std::string caption) {
    if (caption == m_caption)
        return;
    const layout::Rect old = m_rect;
    const int width =
        caption == m_previousCaption ? m_previousWidth : m_measure(caption, m_row.font);
    m_previousCaption.swap(m_caption);
    m_previousWidth = old.width;
    m_caption = std::move(caption);
    m_rect.width = width;
    // A shorter caption uncovers part of the old box, so the wider of the two is redrawn.
    m_owner.markDirty({old.x, old.y, std::max(old.width, m_rect.width), old.height});
}

} // namespace app
