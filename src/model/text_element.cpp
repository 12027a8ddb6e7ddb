#include "text_element.h"

#include "element_model.h"

namespace model {

TextElement::TextElement(ElementModel& owner, const layout::TextRow& row,
                         const TextMeasure& measure)
    : m_owner(owner)
    , m_row(row)
    , m_measure(measure)
    , m_caption(row.caption)
    , m_rect{row.rect.x, row.rect.y, measure(row.caption, row.font), row.rect.height} {}

const layout::Rect& TextElement::rect() const {
    if (!m_measured)
        measure();
    return m_rect;
}

void TextElement::measure() const {
    m_rect.width = m_measure(m_caption, m_row.font);
    m_measured = true;
}

void TextElement::setCaption(std::string caption) {
    if (caption == m_caption)
        return;
    // A caption not yet repainted was recorded with the box it replaced, which is still all that
    // the screen shows of this element.
    if (m_measured) {
        m_owner.markCaptionChanged(*this, m_rect);
        m_measured = false;
    }
    m_caption = std::move(caption);
}

} // namespace model
