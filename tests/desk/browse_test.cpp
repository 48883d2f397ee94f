#include "case_records.h"
#include "fake_desk.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tamarek;
using namespace tamarek::testing;

namespace {

class FakeBrowseView : public BrowseView {
public:
    void showCase(const CaseValues& v) override {
        shown << v[field::name];
        last = v;
    }
    void hideWindow() override { ++hides; }
    QStringList shown;
    CaseValues last;
    int hides = 0;
};

class BrowseTest : public ::testing::Test {
protected:
    void SetUp() override { h.store.file.bind(kCaseFileName); }  // as start-up does
    void writeNames(const QStringList& names, bool append = false) {
        std::vector<TCaseRecord> records;
        int serial = 0;
        for (const QString& n : names) records.push_back(caseRecord({.name = n, .datum = 2.0, .sorszam = serial++}));
        ASSERT_TRUE(writeCaseFile(h.casePath(), records, append));
    }
    void press() {
        runGuarded(h.dialogs, [&] { browser.Button1Click(); });
    }

    DeskHarness h;
    FakeBrowseView view;
    CaseBrowser browser{view, h.dialogs, h.store, kHungarianDates};
};

}  // namespace

TEST_F(BrowseTest, LeafsThroughAndWrapsAroundAfterAsking) {
    writeNames({QStringLiteral("A"), QStringLiteral("B & Fia"), QStringLiteral("C")});
    press();
    press();
    press();
    EXPECT_EQ(view.shown, (QStringList{QStringLiteral("A"), QStringLiteral("B & Fia"), QStringLiteral("C")}));
    EXPECT_EQ(view.last[field::datum], QStringLiteral("1900. 01. 01."));
    EXPECT_EQ(view.last[field::sorszam], QStringLiteral("2"));
    EXPECT_EQ(view.last[field::fogyigeny], QStringLiteral("Csere"));

    h.dialogs.confirmAnswers = {false};  // No: from the first again
    press();
    EXPECT_EQ(h.dialogs.seen, Seen{QStringLiteral("confirm: Nins több record,ki lépsz ???")});
    EXPECT_EQ(view.shown.last(), QStringLiteral("A"));
    EXPECT_EQ(browser.position(), 1);

    press();
    press();
    h.dialogs.confirmAnswers = {true};  // Yes: leave
    press();
    EXPECT_EQ(view.hides, 1);
    EXPECT_EQ(browser.position(), 0);
    press();
    EXPECT_EQ(view.shown.last(), QStringLiteral("A"));
}

TEST_F(BrowseTest, CasesSavedMeanwhileAreReachedInTurn) {
    writeNames({QStringLiteral("A")});
    press();
    writeNames({QStringLiteral("B")}, true);
    press();
    EXPECT_EQ(view.shown.last(), QStringLiteral("B"));
    EXPECT_TRUE(h.dialogs.seen.isEmpty());
}

TEST_F(BrowseTest, AnEmptyFileAsksAtOnceAndNoFailsToRead) {
    writeNames({});
    press();
    EXPECT_EQ(h.dialogs.seen, (Seen{QStringLiteral("confirm: Nins több record,ki lépsz ???"),
                                    QStringLiteral("error: Read beyond end of file.")}));
    EXPECT_EQ(browser.position(), 0);
    EXPECT_TRUE(view.shown.isEmpty());
}

TEST_F(BrowseTest, AFileShortenedFromOutsideWrapsInsteadOfFailingForever) {
    writeNames({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    press();
    press();
    press();
    writeNames({QStringLiteral("X")});  // rewritten with one record
    h.dialogs.confirmAnswers = {false};
    press();
    EXPECT_EQ(view.shown.last(), QStringLiteral("X"));
    EXPECT_EQ(h.dialogs.seen, Seen{QStringLiteral("confirm: Nins több record,ki lépsz ???")});
}
