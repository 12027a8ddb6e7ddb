#pragma once

#include "element_painter.h"
#include "model/form.h"
#include "model/window_protocol.h"

#include <QWidget>

#include <vector>

class QPushButton;
class QScrollArea;

namespace qt {

class Announcer;

/// The top-level window that shows a `Form`: the drawing in a scroll area, painted straight
/// into the window's buffer at the display's nearest whole number of device pixels per layout
/// pixel, and the form's push buttons as real buttons above it. What it does around a handler is
/// the protocol's; it keeps what is Qt's: the widgets, the focus, its place on the screen and the
/// error box.
class FormWindow : public QWidget, public model::WindowProtocol {
    Q_OBJECT

public:
    explicit FormWindow(model::Form& form, QWidget* parent = nullptr);
    ~FormWindow() override;

    QWidget* canvas() const { return m_canvas; }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    /// The buttons in tab order, one per push button of the form.
    const std::vector<QPushButton*>& buttons() const { return m_buttons; }

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void makeScrollArea(const QPalette& background);
    void addButtons();
    void followScreen();
    void fitClientToFrame();

    void repaintDrawing(std::span<const layout::Rect> areas) override;
    void showButtonCaption(std::size_t index, std::string_view caption) override;
    void showButtonName(std::size_t index, std::string_view name) override;
    void showButtonDescription(std::size_t index, std::string_view description) override;
    void showDrawingName(std::string_view name) override;
    void showDrawingDescription(std::string_view description) override;
    /// In an error box; the box runs its own loop until it is closed.
    void showError(std::string_view message) override;

    ElementPainter m_painter;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_canvas = nullptr;
    Announcer* m_announcer = nullptr;
    std::vector<QPushButton*> m_buttons;
    bool m_showingError = false;
    bool m_fittedToFrame = false;
};

} // namespace qt
