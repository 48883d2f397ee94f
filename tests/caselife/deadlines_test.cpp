// The working days and the deadlines over known years, against the shipped
// rules and calendar: the holidays that follow Easter, moved rest days and
// working Saturdays, a claim before a long weekend, the warranty's price
// bands at their edges, and the data files' own errors.
#include "caselife_fixture.h"

#include "caselife/deadlines.h"
#include "caselife/life_data.h"
#include "store/program_folder.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace tamarek;
using namespace tamarek::caselife;
using namespace tamarek::caselife::testing;

namespace {

// A case claimed on `claimed` (the drop-off date) with the given purchase
// date, price and claim.
TCaseRecord claimOn(int claimed, const QString& purchase = QStringLiteral("2026. 01. 05."),
                    const QString& price = QStringLiteral("24 990 Ft"),
                    const QString& claim = QStringLiteral("Csere")) {
    CaseFields c;
    c.datum = claimed;
    c.vasarlasido = purchase;
    c.ar = price;
    c.fogyigeny = claim;
    return tamarek::testing::caseRecord(c);
}

CaseDeadlines deadlines(const TCaseRecord& r, const CaseLife& life = {}, int today = day(2026, 1, 1)) {
    return deadlinesOf(r.view(), life, shippedRules(), shippedCalendar(), today);
}

}  // namespace

TEST(WorkingDays, HolidaysMovedDaysAndWeekendsOverTheKnownYears) {
    EXPECT_EQ(easterSunday(2024), day(2024, 3, 31));
    EXPECT_EQ(easterSunday(2025), day(2025, 4, 20));
    EXPECT_EQ(easterSunday(2026), day(2026, 4, 5));
    const std::vector<std::pair<int, bool>> days = {
        {day(2026, 11, 2), true},   // a Monday
        {day(2026, 11, 7), false},  // a Saturday
        {day(2026, 11, 8), false},  // a Sunday
        {day(2025, 4, 18), false},  // Good Friday
        {day(2025, 4, 21), false},  // Easter Monday
        {day(2025, 6, 9), false},   // Whit Monday
        {day(2024, 3, 29), false},  // Good Friday
        {day(2024, 5, 20), false},  // Whit Monday
        {day(2026, 4, 3), false},   // Good Friday
        {day(2026, 4, 6), false},   // Easter Monday
        {day(2026, 5, 25), false},  // Whit Monday
        {day(2016, 3, 25), true},   // Good Friday before it was a holiday
        {day(2026, 3, 16), true},   // the Monday after 15 March on a Sunday: no day moved
        {day(2024, 8, 3), true},    // working Saturdays
        {day(2025, 5, 17), true},   {day(2026, 1, 10), true},
        {day(2026, 12, 12), true},  {day(2024, 8, 19), false},  // moved rest days
        {day(2025, 5, 2), false},   {day(2025, 10, 24), false},
        {day(2026, 12, 24), false}, {day(2023, 12, 27), true},  // 2023 moved nothing
        {day(2027, 12, 24), true},                              // a Friday of a year whose decree is not known
        {day(2027, 12, 27), true},  {day(2027, 11, 1), false},  // a Monday, and All Saints' Day in every year
    };
    const WorkingCalendar& cal = shippedCalendar();
    for (const auto& [d, working] : days) EXPECT_EQ(cal.isWorkingDay(d), working) << isoDate(d).toStdString();
    EXPECT_EQ(cal.knownThrough(), 2026);
    EXPECT_TRUE(cal.knows(day(2021, 1, 1)));
    EXPECT_FALSE(cal.knows(day(2027, 1, 4)));
    EXPECT_FALSE(cal.knows(day(2020, 12, 31)));
}

TEST(Deadlines, TheAnswerIsTheFifthWorkingDayAfterTheClaim) {
    struct Claim {
        int claimed;
        int due;
        const char* why;
    };
    const std::vector<Claim> claims = {
        {day(2026, 11, 2), day(2026, 11, 9), "a plain week"},
        {day(2025, 10, 17), day(2025, 10, 27), "a Friday: the working Saturday counts, the long weekend does not"},
        {day(2026, 8, 14), day(2026, 8, 25), "a Friday before 20 August and its moved rest day"},
        {day(2025, 12, 19), day(2025, 12, 31), "a Friday before Christmas"},
        {day(2024, 12, 20), day(2025, 1, 3), "into the next year, over three rest days"},
        {day(2026, 4, 2), day(2026, 4, 13), "the Thursday before Easter"},
        {day(2026, 11, 7), day(2026, 11, 13), "a claim on a Saturday: the day itself never counts"},
    };
    for (const Claim& c : claims) {
        SCOPED_TRACE(c.why);
        const CaseDeadlines d = deadlines(claimOn(c.claimed));
        ASSERT_TRUE(d.answer);
        EXPECT_EQ(isoDate(d.answer->due), isoDate(c.due));
        EXPECT_TRUE(d.answer->calendarKnown);
    }
    // A deadline that runs into a year with no known decree says so.
    const CaseDeadlines late = deadlines(claimOn(day(2026, 12, 28)));
    EXPECT_EQ(isoDate(late.answer->due), isoDate(day(2027, 1, 5)));
    EXPECT_FALSE(late.answer->calendarKnown);
}

TEST(Deadlines, TheRepairTargetIsFifteenDaysOnAndEndsOnAWorkingDay) {
    // 15 days after 3 April 2025 is Good Friday; Easter Monday follows.
    EXPECT_EQ(isoDate(deadlines(claimOn(day(2025, 4, 3))).repair->due), isoDate(day(2025, 4, 22)));
    EXPECT_EQ(isoDate(deadlines(claimOn(day(2026, 11, 2))).repair->due), isoDate(day(2026, 11, 17)));
    EXPECT_TRUE(deadlines(claimOn(day(2026, 11, 2), {}, {}, QStringLiteral("Szervizbe átvétel"))).repair);
    // A refund is not repaired or replaced.
    EXPECT_FALSE(deadlines(claimOn(day(2026, 11, 2), {}, {}, QStringLiteral("Visszavétel"))).repair);
}

TEST(Deadlines, AReplacementClaimedWithinThreeWorkingDaysOfPurchaseIsMarked) {
    struct Purchase {
        QString bought;
        int claimed;
        QString claim;
        std::optional<bool> quick;
        QString price = QStringLiteral("30000");
    };
    const std::vector<Purchase> purchases = {
        // Bought on a Friday: Saturday 18 October 2025 is worked, so the third working day is the 21st.
        {QStringLiteral("2025.10.17"), day(2025, 10, 21), QStringLiteral("Csere"), true},
        {QStringLiteral("2025.10.17"), day(2025, 10, 22), QStringLiteral("Csere"), false},
        // Bought before Christmas: 24 to 28 December are not working days.
        {QStringLiteral("2025.12.23"), day(2025, 12, 31), QStringLiteral("Csere"), true},
        {QStringLiteral("2025.12.23"), day(2025, 12, 23), QStringLiteral("Csere"), true},
        {QStringLiteral("2025.12.23"), day(2025, 12, 22), QStringLiteral("Csere"), false},  // claimed before bought
        {QStringLiteral("2025.10.17"), day(2025, 10, 20), QStringLiteral("Szervizbe átvétel"), false},
        {QStringLiteral("tavaly ősszel"), day(2025, 10, 20), QStringLiteral("Csere"), std::nullopt},
        // Only goods under the mandatory warranty have the right: none below
        // its lowest band, none at 10 000 Ft before 2021 (only above it), and
        // unknown while the price cannot be read.
        {QStringLiteral("2025.10.17"), day(2025, 10, 21), QStringLiteral("Csere"), false, QStringLiteral("9999")},
        {QStringLiteral("2025.10.17"), day(2025, 10, 21), QStringLiteral("Csere"), true, QStringLiteral("10000")},
        {QStringLiteral("2020.10.16"), day(2020, 10, 19), QStringLiteral("Csere"), false, QStringLiteral("10000")},
        {QStringLiteral("2025.10.17"), day(2025, 10, 21), QStringLiteral("Csere"), std::nullopt, QString()},
        {QStringLiteral("2025.10.17"), day(2025, 10, 21), QStringLiteral("Csere"), std::nullopt,
         QStringLiteral("kb. 20 ezer")},
    };
    for (const Purchase& p : purchases) {
        SCOPED_TRACE(p.bought.toStdString() + " / " + isoDate(p.claimed).toStdString());
        EXPECT_EQ(deadlines(claimOn(p.claimed, p.bought, p.price, p.claim)).quickReplacement, p.quick);
    }
}

TEST(Deadlines, TheWarrantyFollowsThePriceBandsAtTheirEdges) {
    struct Band {
        QString price;
        QString bought;
        Warranty warranty;
        int years;
    };
    const std::vector<Band> bands = {
        {QStringLiteral("9 999 Ft"), QStringLiteral("2025.03.10"), Warranty::NotMandatory, 0},
        {QStringLiteral("10 000 Ft"), QStringLiteral("2025.03.10"), Warranty::Ends, 1},
        {QStringLiteral("100 000 Ft"), QStringLiteral("2025.03.10"), Warranty::Ends, 1},
        {QStringLiteral("100 001 Ft"), QStringLiteral("2025.03.10"), Warranty::Ends, 2},
        {QStringLiteral("250 000 Ft"), QStringLiteral("2025.03.10"), Warranty::Ends, 2},
        {QStringLiteral("250 001 Ft"), QStringLiteral("2025.03.10"), Warranty::Ends, 3},
        // The first day of the bands, and the last of the one year for all before it.
        {QStringLiteral("300 000 Ft"), QStringLiteral("2021.01.01"), Warranty::Ends, 3},
        {QStringLiteral("300 000 Ft"), QStringLiteral("2020.12.31"), Warranty::Ends, 1},
        {QStringLiteral("10 000 Ft"), QStringLiteral("2020.12.31"), Warranty::NotMandatory, 0},  // not above 10 000
        {QStringLiteral("10 001 Ft"), QStringLiteral("2020.12.31"), Warranty::Ends, 1},
        {QStringLiteral("sok"), QStringLiteral("2025.03.10"), Warranty::Unknown, 0},
        {QStringLiteral("50 000 Ft"), QStringLiteral("márciusban"), Warranty::Unknown, 0},
    };
    for (const Band& b : bands) {
        SCOPED_TRACE(b.price.toStdString() + " bought " + b.bought.toStdString());
        const CaseDeadlines d = deadlines(claimOn(day(2025, 6, 2), b.bought, b.price));
        EXPECT_EQ(d.warranty, b.warranty);
        EXPECT_EQ(d.warrantyYears, b.years);
        EXPECT_EQ(d.claimAfterWarranty.has_value(), b.warranty == Warranty::Ends);
    }
    EXPECT_EQ(isoDate(deadlines(claimOn(day(2025, 6, 2), QStringLiteral("2025.03.10"), QStringLiteral("250 001 Ft")))
                          .warrantyEnd),
              isoDate(day(2028, 3, 10)));
}

TEST(Deadlines, TheWarrantyEndsOnTheDayOfTheSameNumberOrTheNextWorkingDay) {
    // 29 February has no day in 2025: the month's last day, a Friday.
    CaseDeadlines d = deadlines(claimOn(day(2025, 2, 28), QStringLiteral("2024.02.29"), QStringLiteral("50000")));
    EXPECT_EQ(isoDate(d.warrantyEnd), isoDate(day(2025, 2, 28)));
    EXPECT_EQ(d.claimAfterWarranty, false);
    // A year after 15 March 2025 is a Sunday: the warranty holds on Monday.
    d = deadlines(claimOn(day(2026, 3, 16), QStringLiteral("2025. márc. 15."), QStringLiteral("50000")));
    EXPECT_EQ(isoDate(d.warrantyEnd), isoDate(day(2026, 3, 16)));
    EXPECT_EQ(d.claimAfterWarranty, false);
    d = deadlines(claimOn(day(2026, 3, 17), QStringLiteral("2025. márc. 15."), QStringLiteral("50000")));
    EXPECT_EQ(d.claimAfterWarranty, true);
    EXPECT_EQ(isoDate(d.keepUntil), isoDate(day(2029, 3, 17)));
}

TEST(Deadlines, AsOfTheDayGivenACaseIsWithinDueTodayOrOverdueUntilItsStepIsTaken) {
    const TCaseRecord r = claimOn(day(2026, 11, 2));  // answer due 9 November, repair 17 November
    EXPECT_EQ(deadlines(r, {}, day(2026, 11, 8)).urgency, Urgency::Within);
    EXPECT_EQ(deadlines(r, {}, day(2026, 11, 9)).urgency, Urgency::DueToday);
    const CaseDeadlines late = deadlines(r, {}, day(2026, 11, 10));
    EXPECT_EQ(late.urgency, Urgency::Overdue);
    EXPECT_EQ(late.answer->daysLeft(day(2026, 11, 10)), -1);
    EXPECT_EQ(late.nextDue, day(2026, 11, 9));

    CaseLife told;
    told.apply(EntryKind::CustomerTold, 1, day(2026, 11, 12));  // three days late
    const CaseDeadlines afterTelling = deadlines(r, told, day(2026, 11, 12));
    EXPECT_TRUE(afterTelling.answer->metLate());
    EXPECT_EQ(afterTelling.nextDue, day(2026, 11, 17));
    EXPECT_EQ(afterTelling.urgency, Urgency::Within);
    EXPECT_EQ(deadlines(r, told, day(2026, 11, 18)).urgency, Urgency::Overdue);

    CaseLife closed = told;
    closed.apply(EntryKind::Closed, static_cast<std::uint8_t>(Settlement::Replaced), day(2026, 11, 16));
    const CaseDeadlines done = deadlines(r, closed, day(2027, 6, 1));
    EXPECT_EQ(done.urgency, Urgency::Within);
    EXPECT_EQ(done.nextDue, kNoDay);
    EXPECT_FALSE(done.repair->metLate());
}

TEST(DataFiles, AFileThatCannotBeReadNamesTheFileAndThePlace) {
    const auto rulesError = [](const QByteArray& json) {
        try {
            CaseRules::parse(json, QStringLiteral("case-rules.json"));
        } catch (const RulesError& e) {
            return e.text();
        }
        return QStringLiteral("(read)");
    };
    const QByteArray shipped = CaseFolder::bytesOf(QStringLiteral(TAMAREK_SHARE_DIR "/case-rules.json"));
    EXPECT_EQ(rulesError(shipped), QStringLiteral("(read)"));
    EXPECT_EQ(rulesError(QByteArray(shipped).replace("\"workingDays\": 5", "\"workingDays\": 5.5")),
              QStringLiteral("case-rules.json: answer.workingDays: a whole number from 1 is wanted"));
    EXPECT_EQ(rulesError(QByteArray(shipped).replace("[\"Csere\", \"Szervizbe", "[\"Cser\", \"Szervizbe")),
              QStringLiteral("case-rules.json: repair.claims[0]: \"Cser\" is none of the claims \"Csere\", "
                             "\"Visszavétel\", \"Szervizbe átvétel\""));
    EXPECT_EQ(rulesError(QByteArray(shipped).replace("\"2021-01-01\"", "\"2021.01.01\"")),
              QStringLiteral("case-rules.json: warranty[0].purchasedFrom: a date written yyyy-mm-dd is wanted, not "
                             "\"2021.01.01\""));
    EXPECT_EQ(rulesError(QByteArray(shipped).replace("{\"over\": 250000, \"years\": 3}", "{\"years\": 3}")),
              QStringLiteral("case-rules.json: warranty[0].bands[2]: one of \"from\" (the price reaches) and \"over\" "
                             "(the price is above) is wanted"));
    EXPECT_TRUE(rulesError("{ nem json").startsWith(QStringLiteral("case-rules.json: at byte ")));

    const auto calendarError = [](const QByteArray& json) {
        try {
            WorkingCalendar::parse(json, QStringLiteral("working-days.json"));
        } catch (const RulesError& e) {
            return e.text();
        }
        return QStringLiteral("(read)");
    };
    const QByteArray days = CaseFolder::bytesOf(QStringLiteral(TAMAREK_SHARE_DIR "/working-days.json"));
    EXPECT_EQ(calendarError(days), QStringLiteral("(read)"));
    EXPECT_EQ(calendarError(QByteArray(days).replace("\"knownThrough\": 2026", "\"knownThrough\": 2027")),
              QStringLiteral("working-days.json: years.2027: every year from knownFrom to knownThrough is wanted"));
    EXPECT_EQ(calendarError(QByteArray(days).replace("\"2026-01-10\"", "\"2026-01-09\"")),
              QStringLiteral("working-days.json: years.2026.workingDays[0]: a working day moved to a Saturday is "
                             "wanted"));
    EXPECT_EQ(calendarError(QByteArray(days).replace("\"2025-05-02\"", "\"2024-05-02\"")),
              QStringLiteral("working-days.json: years.2025.restDays[0]: a day of 2025 is wanted"));
}

// The rules and the working days as a program finds them: the case file's
// folder first, then what the program ships, in share/tamarek beside its bin
// (installed or built) or, on Windows, beside the program itself.
TEST(DataFiles, TheCaseFoldersCopyWinsThenTheProgramsShippedOne) {
    const QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const std::filesystem::path top = textPath(root.path());
    const std::filesystem::path program = top / "bin", cases = top / "üzlet";
#ifdef _WIN32
    const std::filesystem::path shipped = program;
#else
    const std::filesystem::path shipped = top / "share" / "tamarek";
#endif
    for (const auto& folder : {program, cases, shipped}) std::filesystem::create_directories(folder);
    const QByteArray rules = CaseFolder::bytesOf(QStringLiteral(TAMAREK_SHARE_DIR "/case-rules.json"));
    const auto put = [](const std::filesystem::path& file, const QByteArray& bytes) {
        QFile f(pathText(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    put(shipped / "case-rules.json", rules);
    put(shipped / "working-days.json", CaseFolder::bytesOf(QStringLiteral(TAMAREK_SHARE_DIR "/working-days.json")));

    const std::filesystem::path caseFile = cases / "ügyek.gar";
    EXPECT_EQ(loadLifeData(caseFile, program).rules.answerWorkingDays, 5) << "the shipped rules";
    put(cases / "case-rules.json", QByteArray(rules).replace("\"workingDays\": 5", "\"workingDays\": 7"));
    EXPECT_EQ(loadLifeData(caseFile, program).rules.answerWorkingDays, 7) << "the shop's own copy";

    struct Row {
        const char* what;
        std::string_view name;
        std::filesystem::path programFolder;
        std::filesystem::path found;
    };
    const std::vector<Row> rows = {
        {"the case folder's copy", kRulesFileName, program, cases / "case-rules.json"},
        {"the shipped file", kWorkingDaysFileName, program, shipped / "working-days.json"},
        {"in neither place: the shipped place, for the error to name", "holidays.json", program,
         shipped / "holidays.json"},
        {"no program folder known: the case folder's", kWorkingDaysFileName, {}, cases / "working-days.json"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(dataFile(row.name, cases, row.programFolder).lexically_normal(), row.found.lexically_normal());
    }

    std::filesystem::remove(shipped / "working-days.json");
    try {
        loadLifeData(caseFile, program);
        ADD_FAILURE() << "read without working days";
    } catch (const RulesError& e) {
        EXPECT_TRUE(e.text().startsWith(pathText(shipped / "working-days.json") + QStringLiteral(" cannot be read")))
            << e.text().toStdString();
    }
}

// The folder the shipped files are looked for from by default is the one
// Qt names for the running program, found without an application object.
TEST(DataFiles, TheProgramsFolderIsTheOneItsFileIsIn) {
    ASSERT_NE(QCoreApplication::instance(), nullptr);
    const std::filesystem::path folder = programFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(folder.is_absolute()) << folder;
    EXPECT_TRUE(std::filesystem::equivalent(folder, textPath(QCoreApplication::applicationDirPath())))
        << folder << " " << QCoreApplication::applicationDirPath().toStdString();
}
