// The progress line: what it says, how often, and that it leaves nothing
// behind, against a clock the test moves by hand.
#include "cli/progress.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>

namespace tamarek::cli {
namespace {

using namespace std::chrono_literals;

struct FakeClock {
    std::chrono::steady_clock::time_point now{};
    Progress::Clock clock() {
        return [this] { return now; };
    }
};

TEST(Progress, NotOnATerminalItWritesNothing) {
    FakeClock t;
    std::ostringstream err;
    {
        Progress p(err, false, t.clock());
        EXPECT_FALSE(p.callback());
        p.update(16384, 1000000);
        t.now += 1s;
        p.update(32768, 1000000);
        p.clear();
    }
    EXPECT_EQ(err.str(), "");
}

TEST(Progress, SaysDoneOfTheWholeAndTheRateAtMostFourTimesASecond) {
    FakeClock t;
    std::ostringstream err;
    Progress p(err, true, t.clock());
    t.now += 1s;
    p.update(123456, 1000000);  // the first call shows it at once
    EXPECT_EQ(err.str(), "\r123 456 / 1 000 000 cases (12%), 123 456/s");
    err.str("");
    t.now += 249ms;
    p.update(140000, 1000000);
    EXPECT_EQ(err.str(), "");
    t.now += 1ms;
    p.update(170000, 1000000);
    EXPECT_EQ(err.str(), "\r170 000 / 1 000 000 cases (17%), 136 000/s");
    err.str("");
    t.now += 750ms;
    p.update(1000000, 1000000);
    EXPECT_EQ(err.str(), "\r1 000 000 / 1 000 000 cases (100%), 500 000/s");
}

TEST(Progress, AShorterLineCoversTheLongerAndClearingLeavesABlankLine) {
    FakeClock t;
    std::ostringstream err;
    {
        Progress p(err, true, t.clock());
        t.now += 2s;
        p.update(170000, 1000000);
        const std::string first = "\r170 000 / 1 000 000 cases (17%), 85 000/s";
        EXPECT_EQ(err.str(), first);
        // A file that shrank under the scan: fewer digits than before.
        t.now += 2s;
        p.update(9000, 9000);
        const std::string second = "9 000 / 9 000 cases (100%), 2 250/s";
        EXPECT_EQ(err.str(), first + "\r" + second + std::string(first.size() - 1 - second.size(), ' '));
        err.str("");
        p.clear();
        EXPECT_EQ(err.str(), "\r" + std::string(first.size() - 1, ' ') + "\r");
        err.str("");
        p.clear();  // once cleared, again nothing, and nothing at the end
    }
    EXPECT_EQ(err.str(), "");
}

TEST(Progress, AnEmptyWholeIsDone) {
    FakeClock t;
    std::ostringstream err;
    Progress p(err, true, t.clock());
    p.update(0, 0);
    EXPECT_EQ(err.str(), "\r0 / 0 cases (100%), 0/s");
}

}  // namespace
}  // namespace tamarek::cli
