#pragma once

#include "layout/element_rows.h"

#include <functional>
#include <string>

namespace model {

/// A push button's caption and click handler; the window shows it as a real button.
class PushButton {
public:
    explicit PushButton(const layout::ButtonRow& row)
        : m_row(row)
        , m_caption(row.caption) {}

    const layout::ButtonRow& row() const { return m_row; }
    const std::string& caption() const { return m_caption; }
    void setCaption(std::string caption) { m_caption = std::move(caption); }

    std::function<void()> OnClick;
    void click() {
        if (OnClick)
            OnClick();
    }

private:
    const layout::ButtonRow& m_row;
    std::string m_caption;
};

} // namespace model
