#include "late_screen_reader.h"

#include <QAccessible>
#include <QApplication>
#include <QWidget>

namespace host {

namespace {

void tellActiveWindow() {
    QWidget* window = QApplication::activeWindow();
    if (!window)
        return;
    QAccessible::State changed;
    changed.active = true;
    QAccessibleStateChangeEvent activated(window, changed);
    QAccessible::updateAccessibility(&activated);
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

} // namespace host
