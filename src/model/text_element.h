#pragma once

#include "layout/element_rows.h"

#include <functional>
#include <string>
#include <string_view>

namespace model {

class ElementModel;

/// Width in pixels of a caption in a font: the window's face gives them (faceTextMeasure).
using TextMeasure = std::function<int(std::string_view caption, layout::Font font)>;

/// One line of text that sizes itself to its caption and grows to the right.
class TextElement {
public:
    TextElement(ElementModel& owner, const layout::TextRow& row, const TextMeasure& measure);

    /// Measures a new caption on first use: a click only writes captions, the repaint reads them.
    const layout::Rect& rect() const;
    const std::string& caption() const { return m_caption; }
    layout::Font font() const { return m_row.font; }
    layout::Rgb colour() const { return m_row.colour; }
    bool isTransparent() const { return m_row.transparent; }

    void setCaption(std::string caption);

private:
    void measure() const;

    ElementModel& m_owner;
    const layout::TextRow& m_row;
    const TextMeasure& m_measure;
    std::string m_caption;
    mutable layout::Rect m_rect;
    mutable bool m_measured = true;
};

} // namespace model
