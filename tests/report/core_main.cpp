// GoogleTest entry for the receipt's core: laying out text needs fonts, and
// fonts need a QGuiApplication (offscreen, set by the test's environment).
#include "test_fonts.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    tamarek::report::testing::installFixedFonts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
