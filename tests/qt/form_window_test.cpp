#include "fake_timer_backend.h"
#include "test_support.h"

#include "model/form.h"
#include "model/text_face.h"
#include "qt/element_painter.h"
#include "qt/form_window.h"
#include "qt/qt_timer_backend.h"

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimerEvent>

#include <memory>
#include <stdexcept>

namespace {

const QColor red(255, 0, 0);
const QColor blue(0, 0, 255);

/// A bare form in its window, with hand-driven timers and click counters on both buttons.
struct Fixture {
    Fixture() {
        form.button("BitBtn1").OnClick = [this] { ++clicks[0]; };
        form.button("Button1").OnClick = [this] { ++clicks[1]; };
    }

    testsupport::FakeTimerBackend timers;
    model::Form form{model::faceTextMeasure(), timers};
    qt::FormWindow window{form};
    int clicks[2] = {0, 0};

    QPushButton* button(int tabIndex) const { return window.buttons().at(std::size_t(tabIndex)); }

    bool showActive() {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

} // namespace

class FormWindowTest : public QObject {
    Q_OBJECT

private slots:
    void captionIconAndBounds();
    void backgroundAroundTheDrawing();
    void buttons_data();
    void buttons();
    void onlyTheButtonsTakeFocus();
    void activationFocusesTheFirstButton();
    void tabMovesBetweenTheButtonsOnly_data();
    void tabMovesBetweenTheButtonsOnly();
    void keysPressTheFocusedButton_data();
    void keysPressTheFocusedButton();
    void escapeDoesNothing();
    void clickShowsAllChangesOfItsHandler();
    void aTickIsHandledLikeAClick();
    void errorInHandlerShowsOneBox_data();
    void errorInHandlerShowsOneBox();
    void timerShortageIsReported();
    void scrollingMovesDrawingAndButtonsTogether();
};

void FormWindowTest::captionIconAndBounds() {
    Fixture f;
    QCOMPARE(f.window.windowTitle(), QStringLiteral("Čítač"));
    QVERIFY(!f.window.windowIcon().isNull());
    QVERIFY(f.showActive());
    QCOMPARE(f.window.frameGeometry().topLeft(), QPoint(109, 91));
    // The stored outer size, unless the client area would then be smaller than the drawing.
    const QSize frame = f.window.frameGeometry().size() - f.window.size();
    QCOMPARE(f.window.size(), (QSize(639, 584) - frame).expandedTo(QSize(609, 545)));
    QVERIFY(f.window.width() >= 609 && f.window.height() >= 545);
    QCOMPARE(f.window.canvas()->size(), QSize(609, 545));
    // The whole drawing fits, so there is nothing to scroll.
    QVERIFY(!f.window.scrollArea()->horizontalScrollBar()->isVisible());
    QVERIFY(!f.window.scrollArea()->verticalScrollBar()->isVisible());
}

void FormWindowTest::backgroundAroundTheDrawing() {
    Fixture f;
    QVERIFY(f.showActive());
    f.window.resize(800, 700);
    QTRY_COMPARE(f.window.size(), QSize(800, 700));
    const QImage shot = apptest::onScreen(f.window);
    // x, y: inside the drawing, right of it, below it
    QCOMPARE(shot.pixelColor(5, 5), apptest::windowColour());
    QCOMPARE(shot.pixelColor(700, 300), apptest::windowColour());
    QCOMPARE(shot.pixelColor(300, 650), apptest::windowColour());
    // The canvas shows the painted drawing: the blue count under its heading.
    QVERIFY(apptest::pixelsNear(shot, QRect(48, 64, 12, 24), blue) > 0);
}

void FormWindowTest::buttons_data() {
    QTest::addColumn<int>("tabIndex");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("pixels");

    //                        tab  name          at, size                   caption       font px
    //                        (bold)
    QTest::newRow("BitBtn1") << 0 << "BitBtn1" << QRect(40, 256, 25, 25) << "0" << 19;
    QTest::newRow("Button1") << 1 << "Button1" << QRect(80, 256, 75, 25) << "NULOVÁNÍ" << 11;
}

void FormWindowTest::buttons() {
    QFETCH(int, tabIndex);
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    QFETCH(QString, caption);
    QFETCH(int, pixels);

    Fixture f;
    QCOMPARE(f.window.buttons().size(), std::size_t(2));
    QPushButton* button = f.button(tabIndex);
    QCOMPARE(button->objectName(), name);
    QCOMPARE(button->parentWidget(), f.window.canvas());
    QCOMPARE(button->geometry(), rect);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->font().family(), QString::fromLatin1(model::embeddedFamily()));
    QCOMPARE(button->font().pixelSize(), pixels);
    QVERIFY(button->font().bold());
    QCOMPARE(button->style()->name().toLower(), QStringLiteral("windows"));
    QCOMPARE(button->focusPolicy(), Qt::StrongFocus);
    QVERIFY(!button->isDefault());
    QVERIFY(!button->autoDefault());
    QVERIFY(button->icon().isNull());
}

void FormWindowTest::onlyTheButtonsTakeFocus() {
    Fixture f;
    QCOMPARE(f.window.focusPolicy(), Qt::NoFocus);
    int others = 0;
    for (QWidget* child : f.window.findChildren<QWidget*>()) {
        if (child == f.button(0) || child == f.button(1))
            continue;
        ++others;
        QVERIFY2(child->focusPolicy() == Qt::NoFocus, child->metaObject()->className());
    }
    QVERIFY(others >= 3); // at least the scroll area, its viewport and the canvas
}

void FormWindowTest::activationFocusesTheFirstButton() {
    Fixture f;
    QVERIFY(f.showActive());
    QCOMPARE(QApplication::focusWidget(), f.button(0));
    QCOMPARE(f.button(0)->objectName(), QStringLiteral("BitBtn1"));
}

void FormWindowTest::tabMovesBetweenTheButtonsOnly_data() {
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("backTabs");
    QTest::addColumn<int>("focused");

    //                              Tab  Shift+Tab  focused button afterwards
    QTest::newRow("tab") << 1 << 0 << 1;
    QTest::newRow("tab twice") << 2 << 0 << 0;
    QTest::newRow("tab thrice") << 3 << 0 << 1;
    QTest::newRow("back") << 0 << 1 << 1;
    QTest::newRow("back twice") << 0 << 2 << 0;
    QTest::newRow("there, back") << 1 << 1 << 0;
}

void FormWindowTest::tabMovesBetweenTheButtonsOnly() {
    QFETCH(int, tabs);
    QFETCH(int, backTabs);
    QFETCH(int, focused);

    Fixture f;
    QVERIFY(f.showActive());
    QCOMPARE(QApplication::focusWidget(), f.button(0));
    for (int i = 0; i < tabs; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    for (int i = 0; i < backTabs; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), f.button(focused));
    QCOMPARE(f.clicks[0] + f.clicks[1], 0);
}

void FormWindowTest::keysPressTheFocusedButton_data() {
    QTest::addColumn<int>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");

    //                                       focused  key              modifiers
    QTest::newRow("Space on BitBtn1") << 0 << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("Space on Button1") << 1 << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("Return on BitBtn1") << 0 << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("Return on Button1") << 1 << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter, BitBtn1") << 0 << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("keypad Enter, Button1") << 1 << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

void FormWindowTest::keysPressTheFocusedButton() {
    QFETCH(int, focused);
    QFETCH(int, key);
    QFETCH(int, modifiers);

    Fixture f;
    QVERIFY(f.showActive());
    f.button(focused)->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), f.button(focused));
    QTest::keyClick(f.button(focused), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.clicks[focused], 1);
    QCOMPARE(f.clicks[1 - focused], 0);
    QTest::keyClick(f.button(focused), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.clicks[focused], 2);
    QCOMPARE(QApplication::focusWidget(), f.button(focused));
}

void FormWindowTest::escapeDoesNothing() {
    Fixture f;
    QVERIFY(f.showActive());
    const QImage before = apptest::onScreen(f.window);
    QTest::keyClick(f.button(0), Qt::Key_Escape);
    QTest::keyClick(&f.window, Qt::Key_Escape);
    QCOMPARE(f.clicks[0] + f.clicks[1], 0);
    QVERIFY(f.window.isVisible());
    QCOMPARE(QApplication::focusWidget(), f.button(0));
    QCOMPARE(apptest::onScreen(f.window), before);
}

void FormWindowTest::clickShowsAllChangesOfItsHandler() {
    Fixture f;
    f.form.button("BitBtn1").OnClick = [&f] {
        f.form.elements().image(21).setVisible(true);
        f.form.elements().label(11).setCaption("5");
        f.form.button("BitBtn1").setCaption("1");
    };
    QVERIFY(f.showActive());
    const QImage before = apptest::onScreen(*f.window.canvas());
    QCOMPARE(before.pixelColor(60, 178), apptest::windowColour());

    QTest::mouseClick(f.button(0), Qt::LeftButton);
    // On screen: Image21 lit, the count rewritten; the button's caption rewritten.
    const QImage after = apptest::onScreen(*f.window.canvas());
    QCOMPARE(after.pixelColor(60, 178), red);
    QVERIFY(after.copy(48, 64, 12, 24) != before.copy(48, 64, 12, 24));
    QCOMPARE(f.button(0)->text(), QStringLiteral("1"));
    QVERIFY(f.form.elements().takeDirty().empty());
}

void FormWindowTest::aTickIsHandledLikeAClick() {
    qt::QtTimerBackend timers;
    model::Form form(model::faceTextMeasure(), timers);
    // The window runs the ticks of its form's timer without being told to.
    qt::FormWindow window(form);
    form.timer().OnTimer = [&form] {
        form.elements().image(21).setVisible(true);
        form.timer().setEnabled(false);
    };
    form.timer().setEnabled(true);
    QTimerEvent tick(timers.timerId());
    QCoreApplication::sendEvent(&timers, &tick);
    QVERIFY(!form.timer().enabled());
    QCOMPARE(apptest::rendered(*window.canvas()).pixelColor(60, 178), red);
}

void FormWindowTest::errorInHandlerShowsOneBox_data() {
    QTest::addColumn<bool>("standardError");
    QTest::addColumn<QString>("text");

    //                                 a std::exception  text of the box
    QTest::newRow("runtime_error") << true << "Kaput: ř";
    QTest::newRow("something else") << false << "Unknown error";
}

void FormWindowTest::errorInHandlerShowsOneBox() {
    QFETCH(bool, standardError);
    QFETCH(QString, text);

    Fixture f;
    const auto fail = [standardError] {
        if (standardError)
            throw std::runtime_error("Kaput: ř");
        throw 42;
    };
    f.form.button("BitBtn1").OnClick = fail;
    QVERIFY(f.showActive());

    QString title;
    QString shown;
    int boxesWhileOpen = 0;
    int secondBoxes = 0;
    apptest::whenBoxAppears([&](QMessageBox* box) {
        title = box->windowTitle();
        shown = box->text();
        // Another error while the box is up (a tick, say) brings no second box.
        QPointer<QTimer> watch =
            apptest::whenBoxAppears([&secondBoxes](QMessageBox*) { ++secondBoxes; }, box);
        f.window.runHandler(fail);
        delete watch.data();
        boxesWhileOpen = apptest::visibleBoxes();
    });
    QTest::mouseClick(f.button(0), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("Čítač"));
    QCOMPARE(shown, text);
    QCOMPARE(secondBoxes, 0);
    QCOMPARE(boxesWhileOpen, 1);
    QTRY_COMPARE(apptest::visibleBoxes(), 0);

    // The loop goes on: the next click is handled, and brings no box.
    bool unexpectedBox = false;
    QPointer<QTimer> watch =
        apptest::whenBoxAppears([&unexpectedBox](QMessageBox*) { unexpectedBox = true; });
    QTest::mouseClick(f.button(1), Qt::LeftButton);
    delete watch.data();
    QCOMPARE(f.clicks[1], 1);
    QVERIFY(!unexpectedBox);
}

void FormWindowTest::timerShortageIsReported() {
    Fixture f;
    f.timers.available = false;
    f.form.button("Button1").OnClick = [&f] {
        f.form.elements().image(21).setVisible(true);
        f.form.timer().setEnabled(true);
        f.form.elements().image(22).setVisible(false); // never reached
    };
    QVERIFY(f.showActive());
    QString shown;
    apptest::whenBoxAppears([&](QMessageBox* box) {
        shown = box->text();
        // The handler's changes before the error are already on screen behind the box.
        QCOMPARE(apptest::onScreen(*f.window.canvas()).pixelColor(60, 178), red);
    });
    QTest::mouseClick(f.button(1), Qt::LeftButton);
    QCOMPARE(shown, QStringLiteral("Not enough timers available"));
    QVERIFY(!f.form.timer().enabled());
    QVERIFY(f.form.elements().image(22).isVisible());
}

void FormWindowTest::scrollingMovesDrawingAndButtonsTogether() {
    Fixture f;
    QVERIFY(f.showActive());
    f.window.resize(300, 200);
    QScrollArea* area = f.window.scrollArea();
    QTRY_VERIFY(area->horizontalScrollBar()->isVisible());
    QTRY_VERIFY(area->verticalScrollBar()->isVisible());
    const QPoint canvasBefore = f.window.canvas()->mapTo(&f.window, QPoint(0, 0));
    const QPoint buttonBefore = f.button(1)->mapTo(&f.window, QPoint(0, 0));
    area->horizontalScrollBar()->setValue(100);
    area->verticalScrollBar()->setValue(50);
    const QPoint canvasMoved = f.window.canvas()->mapTo(&f.window, QPoint(0, 0)) - canvasBefore;
    const QPoint buttonMoved = f.button(1)->mapTo(&f.window, QPoint(0, 0)) - buttonBefore;
    QCOMPARE(canvasMoved, QPoint(-100, -50));
    QCOMPARE(buttonMoved, canvasMoved);
    // On screen the drawing moved too: the view shows its part from (100, 50), buttons apart.
    QWidget& view = *area->viewport();
    QImage shown = apptest::onScreen(view);
    {
        QPainter painter(&shown);
        for (const QPushButton* button : f.window.buttons())
            painter.fillRect(button->geometry().translated(-100, -50), Qt::black);
    }
    const QImage drawing =
        apptest::withoutButtons(apptest::painted(f.form.elements()), f.window.buttons());
    QCOMPARE(shown, drawing.copy(QRect(QPoint(100, 50), view.size())));
    // Scrolling is no focus stop: Tab still cycles between the buttons.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), f.button(1));
}

QTEST_MAIN(FormWindowTest)

#include "form_window_test.moc"
