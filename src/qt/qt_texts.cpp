#include "qt_texts.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QWidget>

namespace qt {

namespace {

/// Passes every event on; a context menu only after the texts are loaded.
class MenuHook : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ContextMenu)
            loadQtTexts();
        return false;
    }
};

class ScreenReaderHook : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        if (active)
            loadQtTexts();
    }
};

} // namespace

void loadQtTexts() {
    // The application object owns the translator, also one whose files are missing, so each
    // application tries once.
    static QPointer<QTranslator> texts;
    if (texts || !QCoreApplication::instance())
        return;
    texts = new QTranslator(QCoreApplication::instance());
    if (texts->load(QLocale(QLocale::Czech, QLocale::Czechia), QStringLiteral("qtbase"),
                    QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(texts);
}

void loadQtTextsBeforeMenuOf(QWidget& scrollBar) {
    scrollBar.installEventFilter(new MenuHook(&scrollBar));
}

void loadQtTextsForScreenReaders() {
    static ScreenReaderHook hook;
    QAccessible::installActivationObserver(&hook);
    if (QAccessible::isActive())
        loadQtTexts();
}

} // namespace qt
