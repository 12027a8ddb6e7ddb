#include "test_support.h"

#include <QApplication>

// One executable for the host: every test class runs in turn on the one application object.
// The application test runs last because it changes application-wide settings.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    int failures = 0;
    failures += apptest::runElementPainterTest(argc, argv);
    failures += apptest::runQtTimerBackendTest(argc, argv);
    failures += apptest::runFormWindowTest(argc, argv);
    failures += apptest::runAccessibilityTest(argc, argv);
    failures += apptest::runApplicationTest(argc, argv);
    return failures == 0 ? 0 : 1;
}
