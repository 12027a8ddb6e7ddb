#include "late_screen_reader.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>

namespace qt {

namespace {

void tellActiveWindow() {
    QWidget* window = QApplication::activeWindow();
    if (!window)
        return;
    QAccessible::State changed;
    changed.active = true;
    QAccessibleStateChangeEvent activated(window, changed);
    QAccessible::updateAccessibility(&activated);
    // A screen reader reads out what has the focus when it hears of the focus, not of the
    // window.
    if (QWidget* focused = QApplication::focusWidget()) {
        QAccessibleEvent focus(focused, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

class BridgeHook : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        // The bridge is told active before it has set up what sends events; that follows in
        // the same call, so the window is told after it.
        if (active)
            QMetaObject::invokeMethod(qApp, tellActiveWindow, Qt::QueuedConnection);
    }
};

} // namespace

void tellActiveWindowToLateScreenReaders() {
    static BridgeHook hook;
    QAccessible::installActivationObserver(&hook);
}

} // namespace qt
