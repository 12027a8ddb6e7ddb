// Qt's own texts on a desktop set to another language (the test runs with LANG=de_DE.UTF-8 and
// LANGUAGE=de, and Qt ships German texts too): once Qt is about to show one, they are Czech.
#include "test_support.h"

#include "model/form.h"
#include "qt/application.h"
#include "qt/qt_texts.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTranslator>

#include <memory>
#include <stdexcept>

namespace {

/// The texts of every action of the first popup menu that comes up, then closes it.
void whenMenuAppears(QStringList& texts) {
    auto* poll = new QTimer(qApp);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, tries, &texts] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu && menu->isVisible()) {
            for (const QAction* action : menu->actions())
                if (!action->isSeparator())
                    texts << action->text();
            menu->close();
        } else if (++*tries <= 250) {
            return;
        }
        poll->stop();
        poll->deleteLater();
    });
    poll->start(20);
}

/// The program's window as the start-up builds it, around a bare form.
struct Program {
    Program() {
        application.Initialize();
        application.CreateForm(form);
    }
    qt::FormWindow* window() const { return application.mainWindow(); }
    /// False where the window was not built or never came on screen.
    bool showWindow() {
        if (!form || !window())
            return false;
        window()->show();
        return QTest::qWaitForWindowExposed(window());
    }

    // The application releases the form it made, so the form's owner outlives it.
    std::unique_ptr<model::Form> form;
    qt::Application application;
};

} // namespace

class CzechTextsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void theDesktopSpeaksGerman();
    void notReadUntilNeeded();
    void screenReaderHearsCzech();
    void errorBoxButton();
    void scrollBarMenu();
    void windowTextsStayAsStored();
};

// Each case starts with Qt's texts unread: once read, the application object owns them.
void CzechTextsTest::init() {
    qDeleteAll(qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

// Without this the other cases would show nothing about the desktop's language.
void CzechTextsTest::theDesktopSpeaksGerman() {
    QCOMPARE(QLocale::system().language(), QLocale::German);
    QCOMPARE(QLocale().language(), QLocale::German);
    // Before Initialize Qt speaks English.
    QCOMPARE(QCoreApplication::translate("QScrollBar", "Scroll here"),
             QStringLiteral("Scroll here"));
}

// A window that shows none of Qt's texts never reads them.
void CzechTextsTest::notReadUntilNeeded() {
    Program program;
    QVERIFY(program.showWindow());
    qt::FormWindow* window = program.window();
    QTest::mouseClick(window->buttons().at(0), Qt::LeftButton);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

// What a screen reader is told the window's buttons do.
void CzechTextsTest::screenReaderHearsCzech() {
    Program program;
    QVERIFY(program.showWindow());
    qt::FormWindow* window = program.window();
    QAccessible::setActive(true);
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(window->buttons().at(0));
    QVERIFY(button && button->actionInterface());
    const QString press = QAccessibleActionInterface::pressAction();
    const QString action = button->actionInterface()->localizedActionName(press);
    QAccessible::setActive(false);
    QCOMPARE(action, QStringLiteral("Stisknout"));
}

void CzechTextsTest::errorBoxButton() {
    Program program;
    QVERIFY(program.form);
    program.form->button("BitBtn1").OnClick = [] {
        throw std::runtime_error("Not enough timers available");
    };
    QVERIFY(program.showWindow());
    qt::FormWindow* window = program.window();

    int buttons = 0;
    QString caption;
    QString action;
    QString actionDescription;
    apptest::whenBoxAppears([&](QMessageBox* box) {
        buttons = int(box->buttons().size());
        QAbstractButton* ok = box->button(QMessageBox::Ok);
        if (!ok)
            return;
        caption = ok->text();
        // What a screen reader says the button does.
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(ok);
        if (button && button->actionInterface()) {
            const QString press = QAccessibleActionInterface::pressAction();
            action = button->actionInterface()->localizedActionName(press);
            actionDescription = button->actionInterface()->localizedActionDescription(press);
        }
    });
    QTest::mouseClick(window->buttons().at(0), Qt::LeftButton);
    QCOMPARE(buttons, 1);
    // Czech says "OK" as English does; the button's other texts tell the languages apart.
    QCOMPARE(caption, QStringLiteral("OK"));
    QCOMPARE(action, QStringLiteral("Stisknout"));
    QCOMPARE(actionDescription, QStringLiteral("Spouští činnost"));
}

void CzechTextsTest::scrollBarMenu() {
    Program program;
    QVERIFY(program.showWindow());
    qt::FormWindow* window = program.window();
    window->resize(300, 200);
    QScrollBar* bar = window->scrollArea()->horizontalScrollBar();
    QTRY_VERIFY(bar->isVisible());

    QStringList texts;
    whenMenuAppears(texts);
    const QPoint at = bar->rect().center();
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
    QCoreApplication::sendEvent(bar, &request);
    QVERIFY(texts.contains(QStringLiteral("Projíždět až sem")));
    QVERIFY(texts.contains(QStringLiteral("Levý okraj")));
    QVERIFY(!texts.contains(QStringLiteral("Scroll here")));
}

void CzechTextsTest::windowTextsStayAsStored() {
    Program program;
    QVERIFY(program.form);
    qt::loadQtTexts();
    QVERIFY(QCoreApplication::translate("QPlatformTheme", "Cancel") == QStringLiteral("Zrušit"));
    const qt::FormWindow* window = program.window();
    QCOMPARE(window->windowTitle(), QStringLiteral("Čítač"));
    QCOMPARE(window->buttons().at(0)->text(), QStringLiteral("0"));
    QCOMPARE(window->buttons().at(1)->text(), QStringLiteral("NULOVÁNÍ"));
}

QTEST_MAIN(CzechTextsTest)

#include "czech_texts_test.moc"
