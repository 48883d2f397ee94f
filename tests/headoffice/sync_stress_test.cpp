// Exactly once under stress: syncs killed at random moments while desks
// keep saving, and syncs of several desks (and twice the same desk) at once.
#include "central_test_db.h"
#include "desk_cases.h"
#include "sync_program.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <atomic>
#include <iostream>
#include <random>
#include <thread>

namespace tamarek {
namespace {

using testing::fileRecords;
using testing::Outcome;
using testing::runCases;
using testing::syncArgs;
using testing::TestDatabase;

// A desk saving a case every couple of milliseconds until told to stop.
class SavingDesk {
public:
    SavingDesk(const QString& path, int firstSerial)
        : thread_([this, path, firstSerial] {
              for (int i = firstSerial; !stop_; ++i) {
                  testing::saveAtDesk(path, i, i + 1);
                  ++saved_;
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
          }) {}
    ~SavingDesk() { finish(); }
    int finish() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return saved_;
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> saved_{0};
    std::thread thread_;
};

TEST(SyncStress, FiftySyncsKilledAtRandomMomentsLeaveEveryRecordExactlyOnce) {
    QTemporaryDir dir;
    TestDatabase central;
    const QString file = dir.filePath(QStringLiteral("cases.gar"));
    ASSERT_TRUE(testing::writeCaseFile(file, testing::numberedCases(0, 500)));
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    // A sync here takes some tens of milliseconds: the kills land before it
    // connects, while it waits for the lock, during COPY and after it commits.
    std::uniform_int_distribution<int> delayMs(0, 40);
    int killed = 0;
    int committed = 0;  // runs after which the database held more
    int saved = 0;
    {
        SavingDesk deskA(file, 1'000'000);
        SavingDesk deskB(file, 2'000'000);
        std::int64_t heldBefore = -1;
        for (int run = 0; run < 50; ++run) {
            QProcess sync;
            sync.start(QStringLiteral(TAMAREK_CASES_EXE), syncArgs("k", central.conninfo(), file));
            ASSERT_TRUE(sync.waitForStarted());
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
            // waitForFinished(0) reaps a sync that has already ended; without an
            // event loop the state alone would not know.
            if (!sync.waitForFinished(0)) {
                sync.kill();  // SIGKILL: no handler, no clean-up
                ++killed;
                ASSERT_TRUE(sync.waitForFinished(30000));
            }
            const std::int64_t held = central.sent("k");
            if (held > heldBefore) ++committed;
            heldBefore = held;
        }
        saved = deskA.finish() + deskB.finish();
    }
    const Outcome last = runCases(syncArgs("k", central.conninfo(), file));
    ASSERT_EQ(last.code, 0) << last.err;

    const auto onFile = fileRecords(file);
    EXPECT_EQ(onFile.size(), 500u + static_cast<std::size_t>(saved));
    EXPECT_EQ(central.records("k"), onFile) << "seed " << seed;
    EXPECT_EQ(central.sent("k"), static_cast<std::int64_t>(onFile.size()));
    std::cout << "kill test: " << killed << " of 50 syncs killed while running, " << committed
              << " runs committed a batch, " << saved << " cases saved meanwhile, " << onFile.size()
              << " records held, each once (seed " << seed << ")\n";
    ::testing::Test::RecordProperty("killed", killed);
}

TEST(SyncStress, FourDesksAtOnceAndTwoSyncsOfOneDeskSendEachCaseOnce) {
    QTemporaryDir dir;
    TestDatabase central;
    constexpr int kDesks = 4;
    constexpr int kCases = 4000;
    std::vector<QString> files;
    for (int d = 0; d < kDesks; ++d) {
        files.push_back(dir.filePath(QStringLiteral("desk%1.gar").arg(d)));
        ASSERT_TRUE(testing::writeCaseFile(files.back(), testing::numberedCases(d * kCases, (d + 1) * kCases)));
    }
    std::vector<std::unique_ptr<QProcess>> syncs;
    auto start = [&](int d) {
        syncs.push_back(std::make_unique<QProcess>());
        syncs.back()->start(QStringLiteral(TAMAREK_CASES_EXE), syncArgs("desk-" + std::to_string(d), central.conninfo(),
                                                                        files[static_cast<std::size_t>(d)]));
    };
    for (int d = 0; d < kDesks; ++d) start(d);
    start(0);  // a second sync of desk-0, at the same moment as the first

    std::int64_t sentByDesk0 = 0;
    // "sent N case(s); M held for desk desk-D"
    const QRegularExpression line(QStringLiteral("^sent (\\d+) cases?; (\\d+) held for desk desk-(\\d)\n$"));
    for (std::size_t i = 0; i < syncs.size(); ++i) {
        ASSERT_TRUE(syncs[i]->waitForFinished(60000));
        EXPECT_EQ(syncs[i]->exitCode(), 0) << syncs[i]->readAllStandardError().toStdString();
        const QString out = QString::fromUtf8(syncs[i]->readAllStandardOutput());
        const QRegularExpressionMatch m = line.match(out);
        ASSERT_TRUE(m.hasMatch()) << out.toStdString();
        if (m.captured(3) == QLatin1String("0"))
            sentByDesk0 += m.captured(1).toLongLong();
        else
            EXPECT_EQ(m.captured(1).toLongLong(), kCases);
    }
    EXPECT_EQ(sentByDesk0, kCases);
    for (int d = 0; d < kDesks; ++d) {
        const std::string desk = "desk-" + std::to_string(d);
        EXPECT_EQ(central.records(desk), fileRecords(files[static_cast<std::size_t>(d)])) << desk;
    }
}

}  // namespace
}  // namespace tamarek
