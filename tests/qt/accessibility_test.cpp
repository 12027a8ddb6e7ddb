#include "fake_timer_backend.h"
#include "test_support.h"

#include "citac/tform1.h"
#include "model/text_face.h"
#include "qt/form_window.h"

#include <QAccessible>
#include <QPushButton>
#include <QTest>

namespace {

const QString drawingName = QStringLiteral("Schéma čítače a časový diagram");
const QString inputHint = QStringLiteral(" Stisk přepne úroveň vstupu.");
const QString resetHint =
    QStringLiteral(" Stisk vynuluje výstupy, počet impulzů a časový diagram.");

/// The counter's window with hand-driven timers, as a screen reader sees it.
struct Fixture {
    testsupport::FakeTimerBackend timers;
    citac::TForm1 form{model::faceTextMeasure(), timers};
    qt::FormWindow window{form};

    QPushButton* button(int tabIndex) const { return window.buttons().at(std::size_t(tabIndex)); }
    void click(int tabIndex, int times = 1) {
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(button(tabIndex), Qt::LeftButton);
    }
};

QString text(QObject* object, QAccessible::Text which) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(which) : QStringLiteral("<no interface>");
}

/// What the window last had a screen reader read out: the name of its notification.
QString announced(qt::FormWindow& window) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&window);
    for (int i = 0; face && i < face->childCount(); ++i) {
        if (face->child(i)->role() == QAccessible::Notification)
            return face->child(i)->text(QAccessible::Name);
    }
    return QStringLiteral("<no notification>");
}

QString drawingDescription(int in, const char* dcba, int count) {
    return QStringLiteral("Vstup in: %1. Výstupy d c b a: %2. Počet impulzů: %3.")
        .arg(in)
        .arg(QString::fromLatin1(dcba))
        .arg(count);
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void atStart();
    void afterClicks_data();
    void afterClicks();
    void resetAndTick();
};

void AccessibilityTest::atStart() {
    Fixture f;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&f.window);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Čítač"));

    QAccessibleInterface* drawing = QAccessible::queryAccessibleInterface(f.window.canvas());
    QVERIFY(drawing);
    QCOMPARE(drawing->role(), QAccessible::Graphic);
    QCOMPARE(drawing->text(QAccessible::Name), drawingName);
    QCOMPARE(drawing->text(QAccessible::Description), drawingDescription(0, "0 0 0 0", 0));

    QAccessibleInterface* input = QAccessible::queryAccessibleInterface(f.button(0));
    QVERIFY(input);
    QCOMPARE(input->role(), QAccessible::Button);
    // The name holds the level the button shows, as speech input needs.
    QCOMPARE(input->text(QAccessible::Name), QStringLiteral("Vstup 0"));
    QCOMPARE(f.button(0)->text(), QStringLiteral("0"));
    QCOMPARE(input->text(QAccessible::Description),
             drawingDescription(0, "0 0 0 0", 0) + inputHint);

    QAccessibleInterface* reset = QAccessible::queryAccessibleInterface(f.button(1));
    QVERIFY(reset);
    QCOMPARE(reset->text(QAccessible::Name), QStringLiteral("Nulování"));
    QCOMPARE(reset->text(QAccessible::Description),
             drawingDescription(0, "0 0 0 0", 0) + resetHint);
    // Both stay buttons that can be pressed.
    QVERIFY(reset->actionInterface());
    QVERIFY(reset->actionInterface()->actionNames().contains(
        QAccessibleActionInterface::pressAction()));
    // Nothing is read out before the first press.
    QCOMPARE(announced(f.window), QString());
}

void AccessibilityTest::afterClicks_data() {
    QTest::addColumn<int>("clicks");
    QTest::addColumn<int>("in");
    QTest::addColumn<QString>("dcba");
    QTest::addColumn<int>("count");

    //                      clicks  in  d c b a     pulse count
    QTest::newRow("1") << 1 << 1 << "0 0 0 0" << 0;
    QTest::newRow("2") << 2 << 0 << "0 0 0 1" << 1;
    QTest::newRow("3") << 3 << 1 << "0 0 0 1" << 1;
    QTest::newRow("14") << 14 << 0 << "0 1 1 1" << 7;
    QTest::newRow("16") << 16 << 0 << "1 0 0 0" << 8;
    QTest::newRow("31") << 31 << 1 << "1 1 1 1" << 15;
    QTest::newRow("32") << 32 << 0 << "0 0 0 0" << 16;
    QTest::newRow("34") << 34 << 0 << "0 0 0 1" << 17;
}

void AccessibilityTest::afterClicks() {
    QFETCH(int, clicks);
    QFETCH(int, in);
    QFETCH(QString, dcba);
    QFETCH(int, count);

    Fixture f;
    f.click(0, clicks);
    QCOMPARE(text(f.window.canvas(), QAccessible::Name), drawingName);
    QCOMPARE(text(f.window.canvas(), QAccessible::Description),
             drawingDescription(in, qPrintable(dcba), count));
    QCOMPARE(text(f.button(0), QAccessible::Name), QStringLiteral("Vstup %1").arg(in));
    QCOMPARE(f.button(0)->text(), QString::number(in));
    // Either button tells the whole state on request, whichever has the focus.
    const QString state = drawingDescription(in, qPrintable(dcba), count);
    QCOMPARE(text(f.button(0), QAccessible::Description), state + inputHint);
    QCOMPARE(text(f.button(1), QAccessible::Description), state + resetHint);
    QCOMPARE(announced(f.window), state);
    // Nothing of it shows: the window's drawing is the element model's.
    QCOMPARE(apptest::rendered(*f.window.canvas()), apptest::painted(f.form.elements()));
}

void AccessibilityTest::resetAndTick() {
    Fixture f;
    f.click(0, 7);
    QCOMPARE(text(f.window.canvas(), QAccessible::Description),
             drawingDescription(1, "0 0 1 1", 3));
    f.click(1);
    // The reset line is lit, and the counter is already zero.
    QVERIFY(f.timers.running());
    QCOMPARE(text(f.window.canvas(), QAccessible::Description),
             drawingDescription(0, "0 0 0 0", 0));
    QCOMPARE(text(f.button(0), QAccessible::Description),
             drawingDescription(0, "0 0 0 0", 0) + inputHint);
    QCOMPARE(text(f.button(0), QAccessible::Name), QStringLiteral("Vstup 0"));
    QCOMPARE(announced(f.window), drawingDescription(0, "0 0 0 0", 0));
    f.timers.tick();
    QVERIFY(!f.timers.running());
    QCOMPARE(text(f.window.canvas(), QAccessible::Description),
             drawingDescription(0, "0 0 0 0", 0));
    // Counting starts over from the reset.
    f.click(0, 2);
    QCOMPARE(text(f.window.canvas(), QAccessible::Description),
             drawingDescription(0, "0 0 0 1", 1));
    QCOMPARE(text(f.button(1), QAccessible::Name), QStringLiteral("Nulování"));
}

QTEST_MAIN(AccessibilityTest)

#include "accessibility_test.moc"
