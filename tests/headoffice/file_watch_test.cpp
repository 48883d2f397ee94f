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

std::chrono::milliseconds waited(FileWatch& watch, std::chrono::milliseconds fallback, const StopSignal& stop) {
    const auto start = Clock::now();
    watch.waitForChange(fallback, stop);
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

TEST(FileWatch, ASaveAtTheDeskEndsTheWaitLongBeforeThePeriodicCheck) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("garanciális_ügyek.gar"));
    ASSERT_TRUE(testing::writeCaseFile(file, testing::numberedCases(0, 1)));
    const StopSignal stop;
    FileWatch watch(file.toStdString());
    std::thread desk([&] {
        std::this_thread::sleep_for(100ms);
        testing::saveAtDesk(file, 1, 2);
    });
    const auto took = waited(watch, 10s, stop);
    desk.join();
    EXPECT_GE(took, 90ms);
    EXPECT_LT(took, 2s);
}

TEST(FileWatch, WithoutANotificationThePeriodicCheckEndsTheWaitAndOtherFilesDoNotCount) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cases.gar"));
    ASSERT_TRUE(testing::writeCaseFile(file, testing::numberedCases(0, 1)));
    const StopSignal stop;
    FileWatch watch(file.toStdString());
    std::thread other([&] {
        std::this_thread::sleep_for(50ms);
        ASSERT_TRUE(testing::writeCaseFile(dir.filePath(QStringLiteral("other.gar")), testing::numberedCases(0, 1)));
    });
    const auto took = waited(watch, 400ms, stop);
    other.join();
    EXPECT_GE(took, 390ms);
    EXPECT_LT(took, 2s);
}

TEST(FileWatch, SigtermEndsTheWaitAtOnceAndIsRemembered) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cases.gar"));
    ASSERT_TRUE(testing::writeCaseFile(file, {}));
    const StopSignal stop;
    FileWatch watch(file.toStdString());
    EXPECT_FALSE(stop.requested());
    std::thread service([] {
        std::this_thread::sleep_for(100ms);
        ::kill(::getpid(), SIGTERM);
    });
    const auto took = waited(watch, 10s, stop);
    service.join();
    EXPECT_LT(took, 2s);
    EXPECT_TRUE(stop.requested());
    EXPECT_LT(waited(watch, 10s, stop), 100ms);  // a stop once asked stays asked
}

}  // namespace
}  // namespace tamarek
