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

#include <filesystem>
#include <thread>

namespace tamarek {
namespace {

using headoffice::FileWatch;
using headoffice::StopSignal;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// How the sync names the desk's case file: the file itself, or a link to it
// from another folder (a service's working folder, say), written as an
// absolute or as a relative path.
enum class Named { Directly, ByAbsoluteLink, ByRelativeLink };

std::string nameOf(Named n) {
    switch (n) {
    case Named::Directly: return "Directly";
    case Named::ByAbsoluteLink: return "ByAbsoluteLink";
    case Named::ByRelativeLink: return "ByRelativeLink";
    }
    return {};
}

// A case file with one case, in a folder of its own, and a watch on it.
class WatchedFile : public ::testing::TestWithParam<Named> {
protected:
    void SetUp() override { ASSERT_TRUE(written); }

    std::chrono::milliseconds waited(std::chrono::milliseconds fallback) {
        const auto start = Clock::now();
        watch.waitForChange(fallback, stop);
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    }

    static QString watchedName(const QString& file, const QString& linkFolder) {
        if (GetParam() == Named::Directly) return file;
        const std::filesystem::path link = (linkFolder + QStringLiteral("/link.gar")).toStdString();
        const std::filesystem::path target = file.toStdString();
        std::filesystem::create_symlink(
            GetParam() == Named::ByAbsoluteLink ? target : target.lexically_relative(link.parent_path()), link);
        return QString::fromStdString(link.string());
    }

    QTemporaryDir dir;
    QTemporaryDir linkDir;
    const QString file = dir.filePath(QStringLiteral("garanciális_ügyek.gar"));
    // Written before the watch starts, so its own events are not waiting.
    const bool written = testing::writeCaseFile(file, testing::numberedCases(0, 1));
    const StopSignal stop;
    const QString watched = watchedName(file, linkDir.path());
    FileWatch watch{watched.toStdString()};
};

// The periodic check in these waits is ten minutes away, so a wait that
// ends well before it was ended by the notification; how soon is
// bench/watch_latency.sh's figure.
constexpr std::chrono::milliseconds kFarAway = 10min;
constexpr std::chrono::milliseconds kWellBefore = 5min;

TEST_P(WatchedFile, ASaveAtTheDeskEndsTheWaitLongBeforeThePeriodicCheck) {
    std::thread desk([&] {
        std::this_thread::sleep_for(100ms);
        testing::saveAtDesk(file, 1, 2);
    });
    const auto took = waited(kFarAway);
    desk.join();
    EXPECT_GE(took, 90ms);
    EXPECT_LT(took, kWellBefore);
}

// The journal lies beside the case file as the watch names it.
TEST_P(WatchedFile, AJournalEntryEndsTheWaitLongBeforeThePeriodicCheck) {
    std::thread clerk([&] {
        std::this_thread::sleep_for(100ms);
        testing::addEntries(watched, 1);
    });
    const auto took = waited(kFarAway);
    clerk.join();
    EXPECT_GE(took, 90ms);
    EXPECT_LT(took, kWellBefore);
}

TEST_P(WatchedFile, WithoutANotificationThePeriodicCheckEndsTheWaitAndOtherFilesDoNotCount) {
    std::thread other([&] {
        std::this_thread::sleep_for(50ms);
        ASSERT_TRUE(testing::writeCaseFile(dir.filePath(QStringLiteral("other.gar")), testing::numberedCases(0, 1)));
        ASSERT_TRUE(
            testing::writeCaseFile(linkDir.filePath(QStringLiteral("other.gar")), testing::numberedCases(0, 1)));
    });
    const auto took = waited(400ms);
    other.join();
    EXPECT_GE(took, 390ms);
    EXPECT_LT(took, kWellBefore);
}

TEST_P(WatchedFile, SigtermEndsTheWaitAtOnceAndIsRemembered) {
    EXPECT_FALSE(stop.requested());
    std::thread service([] {
        std::this_thread::sleep_for(100ms);
        ::kill(::getpid(), SIGTERM);
    });
    const auto took = waited(kFarAway);
    service.join();
    EXPECT_LT(took, kWellBefore);
    EXPECT_TRUE(stop.requested());
    EXPECT_LT(waited(kFarAway), kWellBefore);  // a stop once asked stays asked
}

INSTANTIATE_TEST_SUITE_P(FileWatch, WatchedFile,
                         ::testing::Values(Named::Directly, Named::ByAbsoluteLink, Named::ByRelativeLink),
                         [](const auto& info) { return nameOf(info.param); });

// A link pointed at a file in a third folder (a restore put the desk's file
// elsewhere): the change of the link ends a wait, and from then on saves in
// the new folder do.
TEST(FileWatchOfALink, FollowsTheLinkWhenItIsPointedElsewhere) {
    QTemporaryDir deskDir, otherDeskDir, linkDir;
    const QString first = deskDir.filePath(QStringLiteral("garanciális_ügyek.gar"));
    const QString second = otherDeskDir.filePath(QStringLiteral("garanciális_ügyek.gar"));
    ASSERT_TRUE(testing::writeCaseFile(first, testing::numberedCases(0, 1)));
    ASSERT_TRUE(testing::writeCaseFile(second, testing::numberedCases(0, 1)));
    const std::filesystem::path link = linkDir.filePath(QStringLiteral("link.gar")).toStdString();
    std::filesystem::create_symlink(first.toStdString(), link);
    const StopSignal stop;
    FileWatch watch{link};
    const auto waited = [&] {
        const auto start = Clock::now();
        watch.waitForChange(kFarAway, stop);
        return Clock::now() - start;
    };

    // Pointed elsewhere in one step, as `ln -sfn` does it.
    const std::filesystem::path newLink = linkDir.filePath(QStringLiteral("new-link")).toStdString();
    std::filesystem::create_symlink(second.toStdString(), newLink);
    std::filesystem::rename(newLink, link);
    EXPECT_LT(waited(), kWellBefore);
    std::thread desk([&] {
        std::this_thread::sleep_for(100ms);
        testing::saveAtDesk(second, 1, 2);
    });
    const auto took = waited();
    desk.join();
    EXPECT_GE(took, 90ms);
    EXPECT_LT(took, kWellBefore);
}

}  // namespace
}  // namespace tamarek
