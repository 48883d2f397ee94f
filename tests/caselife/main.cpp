// Entry of the case-life tests. The same executable is also the journal
// writer and the desk saver that the kill test starts and kills.
#include "kill_workers.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (const auto code = tamarek::caselife::testing::runAsWorker()) return *code;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
