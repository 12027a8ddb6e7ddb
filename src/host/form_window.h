#pragma once

#include "element_painter.h"
#include "model/form.h"

#include <QWidget>

#include <functional>
#include <vector>

class QPushButton;
class QScrollArea;

namespace host {

class Announcer;

/// The top-level window that shows a `Form`: the painted drawing in a scroll area, the form's
/// push buttons as real buttons above it, and the one place where handlers are run.
class FormWindow : public QWidget {
    Q_OBJECT

public:
    explicit FormWindow(model::Form& form, QWidget* parent = nullptr);
    ~FormWindow() override;

    model::Form& form() { return m_form; }
    /// The drawing as it is on screen, at the display's nearest whole number of device pixels
    /// per layout pixel.
    const QImage& image() const { return m_painter.image(); }
    QWidget* canvas() const { return m_canvas; }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    /// The buttons in tab order, one per push button of the form.
    const std::vector<QPushButton*>& buttons() const { return m_buttons; }

    /// Runs one event handler of the form to completion, shows what it changed, and reports an
    /// error it raised in an error box; the event loop then goes on with the next event.
    void runHandler(const std::function<void()>& handler);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showChanges();
    void showAccessibleTexts();
    void announceState();
    void showError(const QString& message);
    void fitClientToFrame();

    model::Form& m_form;
    ElementPainter m_painter;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_canvas = nullptr;
    Announcer* m_announcer = nullptr;
    std::vector<QPushButton*> m_buttons;
    std::vector<model::PushButton*> m_pushButtons; // m_pushButtons[i] is shown by m_buttons[i]
    bool m_showingError = false;
    bool m_fittedToFrame = false;
};

} // namespace host
