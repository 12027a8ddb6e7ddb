#include "form_window.h"

#include "announcer.h"
#include "application_icon.h"
#include "classic_style.h"
#include "qt_texts.h"
#include "screen_fit.h"

#include "layout/window_layout.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace qt {

namespace {

/// Shows the drawing: the painter paints each exposed part straight into the window's buffer.
class Canvas : public QWidget {
    Q_OBJECT

public:
    Canvas(ElementPainter& painter, QWidget* parent)
        : QWidget(parent)
        , m_painter(painter) {
        setFixedSize(painter.size());
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        m_painter.paint(painter, event->region());
    }

private:
    ElementPainter& m_painter;
};

/// Scrolls over the drawing. Its size hint is the drawing's own size: the one Qt gives measures
/// the default font, which nothing else in the window uses, and loading a font costs more than
/// the rest of building the window.
class DrawingScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override {
        const int frame = 2 * frameWidth();
        return (widget() ? widget()->size() : QSize()) + QSize(frame, frame);
    }
};

/// A screen reader sees the window as a frame with its title, and the drawing in it as one
/// picture with a name and a description.
QAccessibleInterface* formAccessible(const QString&, QObject* object) {
    if (auto* window = qobject_cast<FormWindow*>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    if (auto* canvas = qobject_cast<Canvas*>(object))
        return new QAccessibleWidget(canvas, QAccessible::Graphic);
    return nullptr;
}

/// A push button that Enter presses as well as Space, as on the desktop the layout was made for.
class FormButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // With a screen reader listening, the keypad is its own (Orca's Where Am I is keypad
        // Enter). Qt asks it about each key but gives the key to the window as well when no
        // answer comes within 100 ms, as on a busy machine; the key then presses nothing here.
        if (event->modifiers().testFlag(Qt::KeypadModifier) && QAccessible::isActive()) {
            event->ignore();
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            event->accept();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

QPalette buttonPalette() {
    QPalette palette(toQColor(layout::windowLayout().background));
    palette.setColor(QPalette::ButtonText, toQColor(layout::colour::windowText));
    palette.setColor(QPalette::WindowText, toQColor(layout::colour::windowText));
    return palette;
}

/// The stored place lies on this screen; the window is fitted to it and drawn for it.
QScreen* storedScreen() {
    const layout::Rect& stored = layout::windowLayout().outerBounds;
    return screenShowing(QPoint(stored.x, stored.y));
}

int storedScreenScale() {
    const QScreen* screen = storedScreen();
    return screen ? drawingScale(*screen) : 1;
}

QRect fitToStoredScreen(const QRect& frame) {
    const QScreen* screen = storedScreen();
    return screen ? fitToScreen(frame, screen->availableGeometry()) : frame;
}

} // namespace

FormWindow::FormWindow(model::Form& form, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , model::WindowProtocol(form)
    , m_painter(form.elements(), storedScreenScale()) {
    // Before the title is set, which is when a screen reader may first ask for the window;
    // installing it again with another window changes nothing.
    QAccessible::installFactory(formAccessible);
    setWindowTitle(toQString(form.caption()));
    setWindowIcon(applicationIcon());
    QPalette background = palette();
    background.setColor(QPalette::Window, toQColor(layout::windowLayout().background));
    setPalette(background);
    setAutoFillBackground(true);

    makeScrollArea(background);
    addButtons();
    m_announcer = new Announcer(this);
    // Whatever changed while the form was built is in the drawing when the window is first
    // painted.
    form.elements().takeDirty();
    showChangedTexts();

    // Until the frame is known, the outer size is taken for the client size: without a window
    // manager there is no frame, and the window is then exactly its stored size. It is fitted to
    // the screen before it is first shown, so that Qt never makes its buffer larger than the
    // screen.
    const QRect place = fitToStoredScreen(toQRect(layout::windowLayout().outerBounds));
    move(place.topLeft());
    resize(place.size());
}

FormWindow::~FormWindow() = default;

void FormWindow::makeScrollArea(const QPalette& background) {
    m_scrollArea = new DrawingScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    m_scrollArea->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    loadQtTextsBeforeMenuOf(*m_scrollArea->horizontalScrollBar());
    loadQtTextsBeforeMenuOf(*m_scrollArea->verticalScrollBar());
    m_scrollArea->setWidgetResizable(false);
    m_scrollArea->setPalette(background);
    m_scrollArea->viewport()->setAutoFillBackground(true);

    m_canvas = new Canvas(m_painter, nullptr);
    m_scrollArea->setWidget(m_canvas);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    // The scroll area's least size is not the window's: at a huge scale factor the scroll bars
    // alone are larger than the screen, and the window must still fit on it.
    box->setSizeConstraint(QLayout::SetNoConstraint);
    box->addWidget(m_scrollArea);
}

void FormWindow::addButtons() {
    // The buttons are children of the canvas, so scrolling moves them with the drawing. Their
    // captions come with the other texts.
    for (const model::PushButton& push : form().buttons()) {
        const layout::ButtonRow& row = push.row();
        auto* button = new FormButton(m_canvas);
        button->setObjectName(toQString(row.name));
        button->setGeometry(toQRect(row.rect));
        button->setFont(elementFont(row.font));
        if (QStyle* style = classicStyle())
            button->setStyle(style);
        button->setPalette(buttonPalette());
        button->setFocusPolicy(Qt::StrongFocus);
        button->setAutoDefault(false);
        button->setDefault(false);
        const std::size_t index = m_buttons.size();
        connect(button, &QPushButton::clicked, this, [this, index] {
            press(index);
            // What the drawing shows is the whole state; the user pressed for it, so it is read
            // out even where it did not change.
            m_announcer->announce(m_canvas->accessibleDescription());
        });
        if (!m_buttons.empty())
            setTabOrder(m_buttons.back(), button);
        m_buttons.push_back(button);
    }
}

void FormWindow::repaintDrawing(std::span<const layout::Rect> areas) {
    for (const layout::Rect& rect : areas)
        m_canvas->update(toQRect(rect));
}

void FormWindow::showButtonCaption(std::size_t index, std::string_view caption) {
    m_buttons.at(index)->setText(toQString(caption));
}

// Qt tells an assistive technology of each change; the protocol tells only changes.
void FormWindow::showButtonName(std::size_t index, std::string_view name) {
    m_buttons.at(index)->setAccessibleName(toQString(name));
}

void FormWindow::showButtonDescription(std::size_t index, std::string_view description) {
    m_buttons.at(index)->setAccessibleDescription(toQString(description));
}

void FormWindow::showDrawingName(std::string_view name) {
    m_canvas->setAccessibleName(toQString(name));
}

void FormWindow::showDrawingDescription(std::string_view description) {
    m_canvas->setAccessibleDescription(toQString(description));
}

void FormWindow::showError(std::string_view message) {
    const QString text = toQString(message);
    // A box is modal and runs its own loop; an error raised meanwhile (by a tick) gets no
    // second box on top of the first.
    if (m_showingError) {
        qWarning("%s", qUtf8Printable(text));
        return;
    }
    m_showingError = true;
    loadQtTexts();
    QMessageBox::critical(this, windowTitle(), text);
    m_showingError = false;
}

bool FormWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowStateChange:
        fitClientToFrame();
        break;
    case QEvent::ScreenChangeInternal:
        followScreen();
        break;
    default:
        break;
    }
    return handled;
}

void FormWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || m_buttons.empty())
        return;
    const QWidget* focused = focusWidget();
    if (!focused || std::find(m_buttons.begin(), m_buttons.end(), focused) == m_buttons.end())
        m_buttons.front()->setFocus(Qt::ActiveWindowFocusReason);
}

void FormWindow::followScreen() {
    // The window moved to a display of another density.
    if (const QScreen* shown = screen(); shown && m_painter.setScale(drawingScale(*shown)))
        m_canvas->update();
}

void FormWindow::fitClientToFrame() {
    if (m_fittedToFrame || !isVisible() || windowState() != Qt::WindowNoState)
        return;
    const QSize frame = frameGeometry().size() - size();
    if (frame.isNull())
        return;
    // Once only, when the frame first becomes known: later places and sizes are the user's.
    m_fittedToFrame = true;
    const layout::WindowLayout& stored = layout::windowLayout();
    QRect outer = toQRect(stored.outerBounds);
    outer.setSize(
        outer.size().expandedTo(QSize(stored.minClientWidth, stored.minClientHeight) + frame));
    const QRect place = fitToStoredScreen(outer);
    const QSize client = place.size() - frame;
    if (frameGeometry().topLeft() != place.topLeft())
        move(place.topLeft());
    if (size() != client)
        resize(client);
}

} // namespace qt

#include "form_window.moc"
