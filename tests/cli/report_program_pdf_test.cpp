// tamarek-cases report as a manager runs it, its PDF read back with
// poppler: which cases the report counts, where it is written, and the
// block of the cases' journal.
#include "case_fixture.h"
#include "cases_program.h"
#include "pdf_text.h"
#include "report_quarter.h"

#include "caselife/journal_writer.h"
#include "casetext/convert.h"
#include "store/path_text.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace tamarek {
namespace {

using report::testing::pdfLayoutText;
using report::testing::words;
using testing::Outcome;
using testing::start;
using testing::writeCaseFile;
using testing::writeQuarter;

TEST(ReportProgram, CountsOnlyTheCasesOfThePeriodAndWritesThePdfItIsAskedFor) {
    QTemporaryDir dir;
    writeQuarter(dir);
    const Outcome r = start({"report", "--from", "2025-02-01", "--to=2025-03-31", "-o", "q1.pdf", "cases.gar"},
                            dir.path());

    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QByteArray());
    EXPECT_EQ(r.err, QByteArray());
    const QString text = words(pdfLayoutText(dir.filePath("q1.pdf")));
    for (const char* expected : {
             "Fájl: cases.gar",
             "Időszak: 2025. 02. 01. – 2025. 03. 31.",
             "Összes eset Csere Visszavétel Szervizbe átvétel 4 3 0 1",
             "1 VAS-20 Gőzölős vasaló 2 1 0 1",
             // the case of 15 January is outside the period
             "06 30 111 1111 Ügyfél 5 2 3 (2025. 02. 01.), 5 (2025. 03. 31.)",
         })
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\nin: " << text.toStdString();
    // Its other case was in January: within the period it is one case.
    EXPECT_FALSE(text.contains(QStringLiteral("06 20 222 2222"))) << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("jelentes.pdf")));
}

TEST(ReportProgram, WithoutOptionsItReportsTheDesksFileToJelentesPdf) {
    QTemporaryDir dir;
    writeQuarter(dir, QStringLiteral("garanciális_ügyek.gar"));
    const Outcome r = start({"report"}, dir.path());

    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString text = words(pdfLayoutText(dir.filePath("jelentes.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("Fájl: garanciális_ügyek.gar"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Időszak: a fájl minden esete, 2025. 01. 15. – 2025. 04. 01.")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Összes eset Csere Visszavétel Szervizbe átvétel 7 ")))
        << text.toStdString();
    // When it was made, by the local clock.
    const QString made = text.section(QStringLiteral("Készült: "), 1).left(19);
    const QDateTime when = QDateTime::fromString(made, QStringLiteral("yyyy. MM. dd. HH:mm"));
    ASSERT_TRUE(when.isValid()) << text.toStdString();
    EXPECT_LE(std::abs(when.secsTo(QDateTime::currentDateTime())), 120) << made.toStdString();
}

TEST(ReportProgram, AnEmptyFileOrPeriodIsAReportSayingSoNotAnError) {
    QTemporaryDir dir;
    writeCaseFile(dir, {}, {}, QStringLiteral("empty.gar"));
    writeQuarter(dir);
    for (const QStringList& args : {QStringList{"report", "-o", "a.pdf", "empty.gar"},
                                    QStringList{"report", "--from", "2026-01-01", "-o", "a.pdf", "cases.gar"}}) {
        const Outcome r = start(args, dir.path());
        ASSERT_EQ(r.code, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        const QString text = words(pdfLayoutText(dir.filePath("a.pdf")));
        EXPECT_TRUE(text.contains(QStringLiteral("Nincs eset a megadott időszakban."))) << text.toStdString();
    }
}

// Ten cases as of 22 December 2026: four closed (after 9, 4, 1 and 20 days:
// a median of 6.5), six open, three of them past their answer date. The
// five dropped off first are listed oldest first; the youngest is left off.
class ReportWithJournal : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("TAMAREK_TODAY", "2026-12-22");
        const auto on = [](int m, int d) { return *dayNumber(2026, m, d); };
        const auto dropped = [&](std::int32_t serial, const char* claim, int m, int d) {
            TCaseRecord r = testing::makeCase(serial, QStringLiteral("Ügyfél %1").arg(serial), on(m, d));
            r.setText(field::fogyigeny, QString::fromUtf8(claim));
            return r;
        };
        const std::vector<TCaseRecord> cases = {
            dropped(1, "Szervizbe átvétel", 11, 2),
            dropped(2, "Csere", 11, 3),
            dropped(3, "Visszavétel", 11, 5),
            dropped(4, "Csere", 11, 6),
            dropped(5, "Szervizbe átvétel", 10, 1),
            dropped(6, "Csere", 10, 15),
            dropped(7, "Csere", 12, 21),
            dropped(8, "Szervizbe átvétel", 11, 20),
            dropped(9, "Csere", 12, 1),
            dropped(10, "Csere", 12, 20),
        };
        ASSERT_TRUE(testing::writeCaseFile(dir.filePath("cases.gar"), cases));
        using caselife::NewEntry;
        using caselife::Settlement;
        add(0, NewEntry::closed(Settlement::Repaired), on(11, 11));
        add(1, NewEntry::closed(Settlement::Replaced), on(11, 7));
        add(2, NewEntry::closed(Settlement::Refunded), on(11, 6));
        add(3, NewEntry::closed(Settlement::Rejected, QStringLiteral("Nem garanciális hiba")), on(11, 26));
        add(4, NewEntry::sentToService(QStringLiteral("Szerviz Kft."), QStringLiteral("SZ-1")), on(10, 2));
        add(7, NewEntry::sentToService(QStringLiteral("Szerviz Kft."), QStringLiteral("SZ-2")), on(11, 20));
        add(7, NewEntry::customerTold(caselife::ToldBy::Phone, QStringLiteral("Szervizben van")), on(11, 21));
        add(7, NewEntry::backFromService(), on(11, 25));
    }
    void TearDown() override { qunsetenv("TAMAREK_TODAY"); }

    void add(std::int64_t position, const caselife::NewEntry& e, int on) const {
        constexpr std::int64_t kUnixDayZero = 25569, kMillisPerDay = 86'400'000;
        caselife::appendEntry(textPath(dir.filePath("cases.gar")), position, e,
                              {(on - kUnixDayZero) * kMillisPerDay + 10 * 3'600'000, 60, QStringLiteral("Kiss Anna")});
    }
    QString report(const QStringList& options = {}) const {
        const Outcome r = start(QStringList{"report", "-o", "r.pdf"} + options + QStringList{"cases.gar"}, dir.path());
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        // The PDF's text sets "fi" as one glyph.
        return words(pdfLayoutText(dir.filePath("r.pdf"))).replace(QChar(0xFB01), QStringLiteral("fi"));
    }

    QTemporaryDir dir;
};

TEST_F(ReportWithJournal, CountsTheOpenOverdueAndClosedTheMixTheMedianAndTheFiveOldestOpen) {
    const QString text = report();
    for (const char* expected : {
             "Az esetek sorsa a napló szerint, és a legrégebbi nyitott esetek (2026. 12. 22.)",
             "Nyitott: 6, ebből határidőn túl: 3 · Lezárt: 4 · Leadástól lezárásig (medián): 6,5 nap",
             "Rendezés: javítás 1 (25%), csere 1 (25%), árleszállítás 0, visszafizetés 1 (25%), elutasítás 1 (25%)",
             "5 2026. 10. 01. 82 Ügyfél 5 Gőzölős vasaló Szervizben lejárt "
             "6 2026. 10. 15. 68 Ügyfél 6 Gőzölős vasaló Nyitott lejárt "
             "8 2026. 11. 20. 32 Ügyfél 8 Gőzölős vasaló Átvehető határidőn belül "
             "9 2026. 12. 01. 21 Ügyfél 9 Gőzölős vasaló Nyitott lejárt "
             "10 2026. 12. 20. 2 Ügyfél 10 Gőzölős vasaló Nyitott határidőn belül",
         })
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\nin: " << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Ügyfél 7 "))) << text.toStdString();
    EXPECT_EQ(report::testing::pdfPageCount(dir.filePath("r.pdf")), 1);

    // The block counts the cases the report counts.
    const QString december = report({"--from", "2026-12-01"});
    EXPECT_TRUE(
        december.contains(QStringLiteral("Nyitott: 3, ebből határidőn túl: 1 · Lezárt: 0 · Leadástól "
                                         "lezárásig (medián): nincs lezárt eset")))
        << december.toStdString();
    EXPECT_TRUE(december.contains(QStringLiteral("Rendezés: nincs lezárt eset."))) << december.toStdString();
}

TEST_F(ReportWithJournal, WithoutAJournalTheBlockIsLeftOut) {
    ASSERT_TRUE(QFile::remove(dir.filePath("cases.naplo")));
    const QString text = report();
    EXPECT_TRUE(text.contains(QStringLiteral("Összes eset"))) << text.toStdString();
    for (const char* absent : {"napló", "Nyitott", "Lezárt", "Rendezés", "medián"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(absent))) << absent << "\nin: " << text.toStdString();
}

}  // namespace
}  // namespace tamarek
