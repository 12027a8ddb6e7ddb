/*
 * Builds the pictures and texts from the stored layout rows, links them in paint order, and gives
 * each repaint the rectangles changed since the last.
 */
#include "element_model.h"

#include "layout/window_layout.h"

#include <algorithm>

namespace model {

ElementModel::ElementModel(TextMeasure measure)
    : m_measure(std::move(measure)) {
    for (const layout::PictureRow& row : layout::pictureRows())
        m_pictures.emplace_back(*this, row);
    for (const layout::TextRow& row : layout::textRows())
        m_texts.emplace_back(*this, row, m_measure);
    m_paintOrder.reserve(layout::paintOrder().size());
    // An entry's index counts within its own kind, so both deques must be full before this loop.
    for (const layout::PaintEntry& entry : layout::paintOrder()) {
        if (entry.kind == layout::PaintEntry::Kind::Picture)
            m_paintOrder.emplace_back(&m_pictures[std::size_t(entry.index)]);
        else
            m_paintOrder.emplace_back(&m_texts[std::size_t(entry.index)]);
    }
}

const std::vector<layout::Rect>& ElementModel::takeDirty() {
    // Calling rect() measures the new caption: old width 40 and new width 25 mark 40, so the
    // uncovered tail is redrawn.
    for (const ChangedCaption& changed : m_changedCaptions) {
        const layout::Rect& now = changed.text->rect();
        markDirty({changed.old.x, changed.old.y, std::max(changed.old.width, now.width),
                   changed.old.height});
    }
    m_changedCaptions.clear();
    m_taken.clear();
    m_taken.swap(m_dirty);
    return m_taken;
}

} // namespace model
