// GoogleTest entry for the manager's report: its layout measures text, which
// needs a QGuiApplication (offscreen, set by the test's platform) and the
// fixed DejaVu fonts.
#include "test_fonts.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // Also when ctest only asks for the list of tests, without the tests'
    // environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    tamarek::report::testing::installFixedFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
