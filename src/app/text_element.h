#pragma once

#include "layout/element_rows.h"

#include <functional>
#include <string>
#include <string_view>

namespace app {

class ElementModel;

/// Width in pixels of a caption in a font; supplied by whoever renders the text.
using TextMeasure = std::function<int(std::string_view caption, layout::FontSpec font)>;

/// One line of text that sizes itself to its caption and grows to the right.
class TextElement {
public:
    TextElement(ElementModel& owner, const layout::TextRow& row, const TextMeasure& measure);

    std::string_view name() const { return m_row.name; }
    int rank() const { return m_row.rank; }
    const layout::Rect& rect() const { return m_rect; }
    const std::string& caption() const { return m_caption; }
    layout::FontSpec font() const { return m_row.font; }
    layout::Rgb colour() const { return m_row.colour; }
    bool isTransparent() const { return m_row.transparent; }
    // Text elements are never hidden; the flag exists so that the model is uniform.
    bool isVisible() const { return true; }

    void setCaption(std::string caption);

private:
    ElementModel& m_owner;
    const layout::TextRow& m_row;
    const TextMeasure& m_measure;
    std::string m_caption;
    layout::Rect m_rect;
    // The caption before the current one and its width: the digits go back and forth between
    // two captions, and measuring is far dearer than the rest of a click.
    std::string m_previousCaption;
    int m_previousWidth;
};

} // namespace app
