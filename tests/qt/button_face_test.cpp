// The buttons' captions on a system with no fonts installed: they come from the face the program
// embeds, glyph for glyph, not from a fallback that draws boxes.
#include "fake_timer_backend.h"
#include "test_support.h"

#include "layout/window_layout.h"
#include "model/form.h"
#include "model/text_face.h"
#include "qt/element_painter.h"
#include "qt/form_window.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QPushButton>
#include <QRawFont>
#include <QTest>

class ButtonFaceTest : public QObject {
    Q_OBJECT

private slots:
    void noFontInstalled();
    void captionsInTheEmbeddedFace();
};

void ButtonFaceTest::noFontInstalled() {
    // What the other check shows holds only where Qt finds no font of its own.
    const QStringList installed = QFontDatabase::families();
    QVERIFY2(!installed.contains(QStringLiteral("DejaVu Sans")),
             qPrintable(installed.join(QStringLiteral(", "))));
}

void ButtonFaceTest::captionsInTheEmbeddedFace() {
    testsupport::FakeTimerBackend timers;
    model::Form form{model::faceTextMeasure(), timers};
    qt::FormWindow window{form};
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.buttons().size(), layout::buttonRows().size());
    for (std::size_t i = 0; i < window.buttons().size(); ++i) {
        const layout::ButtonRow& row = layout::buttonRows()[i];
        QPushButton* button = window.buttons()[i];
        const QFontInfo info(button->font());
        QCOMPARE(info.family(), QString::fromLatin1(model::embeddedFamily()));
        QCOMPARE(info.bold(), row.font.bold);
        QCOMPARE(info.pixelSize(), row.font.pixelHeight);
        // The outlines Qt draws the caption from are the embedded bytes' own.
        const std::span<const unsigned char> bytes = model::embeddedFace(row.font.bold);
        const QRawFont embedded(
            QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
            row.font.pixelHeight);
        const QRawFont drawn = QRawFont::fromFont(button->font());
        QVERIFY(embedded.isValid() && drawn.isValid());
        QVERIFY(drawn.fontTable("glyf") == embedded.fontTable("glyf"));
        // Every character of the caption and every digit has its own glyph (index 0 is the
        // missing glyph's box).
        const QString shown = qt::toQString(row.caption) + QStringLiteral("0123456789");
        for (const quint32 glyph : drawn.glyphIndexesForString(shown))
            QVERIFY2(glyph != 0, qPrintable(shown));
        // And the caption is drawn: dark ink on the button.
        const QImage shot = button->grab().toImage();
        QVERIFY2(apptest::pixelsNear(shot, shot.rect(), Qt::black, 100) > 20,
                 qPrintable(row.name.data()));
    }
}

QTEST_MAIN(ButtonFaceTest)
#include "button_face_test.moc"
