// Waiting for the desk's next save: the notification wakes the wait at once,
// the periodic check ends it when none comes, other files of the folder do
// not count, and a stop request ends it at once.
#include "desk_cases.h"

#include "headoffice/file_watch.h"
#include "headoffice/stop_signal.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <signal.h>
#include <unistd.h>

#include <thread>

namespace tamarek {
namespace {

using headoffice::FileWatch;
using headoffice::StopSignal;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A case file with one case, in a folder of its own, and a watch on it.
class WatchedFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(written); }

    std::chrono::milliseconds waited(std::chrono::milliseconds fallback) {
        const auto start = Clock::now();
        watch.waitForChange(fallback, stop);
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    }

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("garanciális_ügyek.gar"));
    // Written before the watch starts, so its own events are not waiting.
    const bool written = testing::writeCaseFile(file, testing::numberedCases(0, 1));
    const StopSignal stop;
    FileWatch watch{file.toStdString()};
};

TEST_F(WatchedFile, ASaveAtTheDeskEndsTheWaitLongBeforeThePeriodicCheck) {
    std::thread desk([&] {
        std::this_thread::sleep_for(100ms);
        testing::saveAtDesk(file, 1, 2);
    });
    const auto took = waited(10s);
    desk.join();
    EXPECT_GE(took, 90ms);
    EXPECT_LT(took, 2s);
}

TEST_F(WatchedFile, WithoutANotificationThePeriodicCheckEndsTheWaitAndOtherFilesDoNotCount) {
    std::thread other([&] {
        std::this_thread::sleep_for(50ms);
        ASSERT_TRUE(testing::writeCaseFile(dir.filePath(QStringLiteral("other.gar")), testing::numberedCases(0, 1)));
    });
    const auto took = waited(400ms);
    other.join();
    EXPECT_GE(took, 390ms);
    EXPECT_LT(took, 2s);
}

TEST_F(WatchedFile, SigtermEndsTheWaitAtOnceAndIsRemembered) {
    EXPECT_FALSE(stop.requested());
    std::thread service([] {
        std::this_thread::sleep_for(100ms);
        ::kill(::getpid(), SIGTERM);
    });
    const auto took = waited(10s);
    service.join();
    EXPECT_LT(took, 2s);
    EXPECT_TRUE(stop.requested());
    EXPECT_LT(waited(10s), 100ms);  // a stop once asked stays asked
}

}  // namespace
}  // namespace tamarek
