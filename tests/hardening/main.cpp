// Entry of the hardening tests. The same executable is also the saving and
// reading worker that the crash and concurrency tests start many times.
#include "hardening_support.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (const auto code = tamarek::hardening::runAsWorker()) return *code;
    // Before any thread exists: a mount namespace can only be left alone by
    // a process that is still single-threaded.
    if (!tamarek::hardening::enterPrivateMountNamespace())
        std::fprintf(stderr,
                     "hardening: no private mount namespace here (needs root with CAP_SYS_ADMIN); "
                     "the tests on a real full or read-only disk will skip\n");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
