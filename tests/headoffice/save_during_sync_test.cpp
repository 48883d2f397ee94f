// A clerk saves at any moment, also while a sync is reading the files: the
// sync holds what it read, and the next sync sends the rest, each row once.
// The save is made at a fixed moment of the sync (afterCasesSent), not by
// timing.
#include "case_records.h"
#include "central_test_db.h"
#include "desk_cases.h"

#include "headoffice/case_sync.h"
#include "headoffice/central_schema.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace tamarek {
namespace {

using testing::saveAtDesk;
using testing::TestDatabase;

const std::string kDesk = "szeged-3";

// Takes the hook away again however the test ends.
struct SaveDuringSync {
    explicit SaveDuringSync(std::function<void()> save) { headoffice::afterCasesSent = std::move(save); }
    ~SaveDuringSync() { headoffice::afterCasesSent = nullptr; }
};

std::string deadlinePositions(TestDatabase& central) {
    const auto r = central.db().exec(
        "SELECT coalesce(string_agg(position::text, ',' ORDER BY position), '') FROM case_deadlines WHERE desk = $1",
        {{kDesk}});
    return std::string(r.text(0, 0));
}

TEST(SaveDuringSync, ACaseSavedAfterTheCasesWereReadWaitsWithItsDeadlinesForTheNextSync) {
    QTemporaryDir dir;
    TestDatabase central;
    const QString file = dir.filePath(QStringLiteral("garanciális_ügyek.gar"));
    ASSERT_TRUE(testing::writeCaseFile(file, testing::numberedCases(0, 3)));
    headoffice::ensureSchema(central.db());
    {
        const SaveDuringSync during([&] { saveAtDesk(file, 3, 4); });
        const headoffice::SyncResult first = headoffice::syncCases(central.db(), kDesk, file.toStdString());
        EXPECT_EQ(first.held, 3);
    }
    EXPECT_EQ(central.sent(kDesk), 3);
    EXPECT_EQ(deadlinePositions(central), "0,1,2");

    const headoffice::SyncResult next = headoffice::syncCases(central.db(), kDesk, file.toStdString());
    EXPECT_EQ(next.sent, 1);
    EXPECT_EQ(next.held, 4);
    EXPECT_EQ(deadlinePositions(central), "0,1,2,3");
    EXPECT_EQ(central.records(kDesk), testing::fileRecords(file));
}

}  // namespace
}  // namespace tamarek
