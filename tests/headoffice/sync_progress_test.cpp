// A first sync of a large file, run at a terminal: its progress line while
// the cases are sent, cleared before its summary.
#include "central_test_db.h"
#include "desk_cases.h"
#include "on_a_terminal.h"
#include "sync_program.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tamarek {
namespace {

using namespace testing;

TEST(SyncOnATerminal, AFirstSyncShowsItsProgressAndClearsItBeforeItsSummary) {
    constexpr int kCases = 60000;
    QTemporaryDir dir;
    TestDatabase central;
    const QString file = dir.filePath(QStringLiteral("cases.gar"));
    ASSERT_TRUE(testing::writeCaseFile(file, numberedCases(0, kCases)));

    int code = -1;
    const QString shown = QString::fromUtf8(onATerminal(QStringLiteral(TAMAREK_CASES_EXE),
                                                        syncArgs("budapest-1", central.conninfo(), file), dir.path(),
                                                        {QStringLiteral("LC_ALL=C.UTF-8")}, code));
    ASSERT_EQ(code, 0) << shown.toStdString();
    const QString after = afterProgress(shown, kCases, QStringLiteral("cases"));
    ASSERT_FALSE(after.isNull()) << shown.toStdString();
    EXPECT_TRUE(after.startsWith(QStringLiteral("sent 60000 cases; 60000 held for desk budapest-1")))
        << after.toStdString();
    EXPECT_EQ(central.sent("budapest-1"), kCases);
}

}  // namespace
}  // namespace tamarek
