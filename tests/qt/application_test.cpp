#include "test_support.h"

#include "model/form.h"
#include "qt/application.h"
#include "qt/application_icon.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QSet>
#include <QStyle>
#include <QTemporaryFile>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unistd.h>

namespace {

/// A window class whose stored layout cannot be built.
class BrokenForm : public model::Form {
public:
    BrokenForm(model::TextMeasure measure, model::TimerBackend& timers)
        : model::Form(std::move(measure), timers) {
        throw std::runtime_error("the layout is broken");
    }
};

/// What `call` writes to stderr, which is the file it is also shown in meanwhile.
QByteArray stderrOf(const std::function<void()>& call) {
    QTemporaryFile file;
    if (!file.open())
        return "no temporary file";
    std::fflush(stderr);
    const int shown = dup(STDERR_FILENO);
    dup2(file.handle(), STDERR_FILENO);
    call();
    std::fflush(stderr);
    dup2(shown, STDERR_FILENO);
    close(shown);
    file.seek(0);
    return file.readAll();
}

} // namespace

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void iconIs32By32InAtMost16Colours();
    void createFormMakesTheMainWindow();
    void closingTheWindowEndsRunAtOnceWithTheTimerRunning();
    void failedBuildShowsTheErrorAndEndsWithCode1();
};

void ApplicationTest::iconIs32By32InAtMost16Colours() {
    const QImage icon = qt::applicationIconImage();
    QCOMPARE(icon.size(), QSize(32, 32));
    QVERIFY(icon.colorCount() <= 16);
    QSet<QRgb> used;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            used.insert(icon.pixel(x, y));
    QVERIFY(used.size() <= 16);
    // The four bits: red for 1 and green for 0, as on the schematic.
    QVERIFY(used.contains(qRgb(255, 0, 0)));
    QVERIFY(used.contains(qRgb(0, 128, 0)));
    QVERIFY(!qt::applicationIcon().availableSizes().isEmpty());
    QCOMPARE(qt::applicationIcon().availableSizes().first(), QSize(32, 32));
}

void ApplicationTest::createFormMakesTheMainWindow() {
    std::unique_ptr<model::Form> form;
    {
        qt::Application application;
        application.Initialize();
        application.CreateForm(form);
        QVERIFY(form);
        QVERIFY(application.mainWindow());
        QCOMPARE(&application.mainWindow()->form(), form.get());
        QCOMPARE(application.mainWindow()->windowTitle(), QStringLiteral("Čítač"));
        // Built but not yet shown; the state is the stored one.
        QVERIFY(!application.mainWindow()->isVisible());
        QVERIFY(!form->timer().enabled());
        QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("windows"));
        QVERIFY(!QApplication::windowIcon().isNull());
        // The desktop finds the window's menu entry, as the build makes it, by this name.
        QVERIFY(QFile::exists(QStringLiteral(CITAC_BINARY_DIR "/packaging/") +
                              QGuiApplication::desktopFileName() + QStringLiteral(".desktop")));
    }
    // The window and its form go with the application.
    QVERIFY(!form);
}

void ApplicationTest::closingTheWindowEndsRunAtOnceWithTheTimerRunning() {
    std::unique_ptr<model::Form> form;
    qt::Application application;
    application.Initialize();
    application.CreateForm(form);
    QVERIFY(form);
    bool wasShown = false;
    bool timerRan = false;
    QTimer::singleShot(100, [&] {
        wasShown = application.mainWindow()->isVisible();
        form->timer().setEnabled(true);
        timerRan = form->timer().enabled();
        application.mainWindow()->close();
    });
    QCOMPARE(application.Run(), 0);
    QVERIFY(wasShown);
    QVERIFY(timerRan);
    QVERIFY(!application.mainWindow()->isVisible());
}

void ApplicationTest::failedBuildShowsTheErrorAndEndsWithCode1() {
    std::unique_ptr<BrokenForm> form;
    qt::Application application;
    application.Initialize();
    QString shown;
    apptest::whenBoxAppears([&shown](QMessageBox* box) { shown = box->text(); });
    const QByteArray written = stderrOf([&] { application.CreateForm(form); });
    QCOMPARE(shown, QStringLiteral("the layout is broken"));
    // Also where no box can be shown, the reason is on stderr in one line.
    QVERIFY2(written.split('\n').contains("citac: the layout is broken"), written.constData());
    QVERIFY(!form);
    QVERIFY(!application.mainWindow());
    QCOMPARE(application.Run(), 1);
}

QTEST_MAIN(ApplicationTest)

#include "application_test.moc"
