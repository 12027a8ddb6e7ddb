#pragma once

#include "picture_element.h"
#include "text_element.h"

#include "layout/geometry.h"

#include <deque>
#include <string_view>
#include <variant>
#include <vector>

namespace model {

/// Every picture and text element of the window, in paint order, and the region that changed
/// since the window was last repainted.
class ElementModel {
public:
    using Element = std::variant<const PictureElement*, const TextElement*>;

    explicit ElementModel(TextMeasure measure);
    ElementModel(const ElementModel&) = delete;
    ElementModel& operator=(const ElementModel&) = delete;

    /// `Image<number>` and `Label<number>`; numbers start at 1.
    PictureElement& image(int number) { return m_pictures.at(std::size_t(number) - 1); }
    const PictureElement& image(int number) const { return m_pictures.at(std::size_t(number) - 1); }
    TextElement& label(int number) { return m_texts.at(std::size_t(number) - 1); }
    const TextElement& label(int number) const { return m_texts.at(std::size_t(number) - 1); }

    /// Entry i has paint rank i + 1: later entries are painted over earlier ones.
    const std::vector<Element>& paintOrder() const { return m_paintOrder; }

    void markDirty(const layout::Rect& rect) {
        if (rect.width > 0 && rect.height > 0)
            m_dirty.push_back(rect);
    }
    /// A caption changed from one that filled `old`: the wider of the old and the new box is
    /// redrawn, since a shorter caption uncovers part of the old one.
    void markCaptionChanged(const TextElement& text, const layout::Rect& old) {
        m_changedCaptions.push_back({&text, old});
    }
    /// The rectangles changed since the last call, and forgets them. The list stays valid until
    /// the next call.
    const std::vector<layout::Rect>& takeDirty();

private:
    TextMeasure m_measure;
    // Deques keep every element at its address while the rest are built.
    std::deque<PictureElement> m_pictures;
    std::deque<TextElement> m_texts;
    std::vector<Element> m_paintOrder;
    // Two lists that trade places, so that after the first clicks no click allocates.
    std::vector<layout::Rect> m_dirty;
    std::vector<layout::Rect> m_taken;
    // A new caption is measured only when the window repaints.
    struct ChangedCaption {
        const TextElement* text;
        layout::Rect old;
    };
    std::vector<ChangedCaption> m_changedCaptions;
};

} // namespace model
