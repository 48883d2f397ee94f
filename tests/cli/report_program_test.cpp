// tamarek-cases report as a manager runs it: which cases the report counts,
// where it is written, and what a failure says.
#include "case_fixture.h"
#include "cases_program.h"
#include "pdf_text.h"

#include "casetext/convert.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace tamarek {
namespace {

using report::testing::pdfLayoutText;
using report::testing::words;
using testing::Outcome;
using testing::start;
using testing::writeCaseFile;

TCaseRecord shopCase(std::int32_t serial, const char* phone, const char* sku, const char* claim, int month, int day) {
    TCaseRecord r = testing::makeCase(serial, QStringLiteral("Ügyfél %1").arg(serial), *dayNumber(2025, month, day));
    r.setText(field::telsz, QString::fromUtf8(phone));
    r.setText(field::sku, QString::fromUtf8(sku));
    r.setText(field::fogyigeny, QString::fromUtf8(claim));
    return r;
}

// January to March; the customer 06301111111 has a case in each month, the
// customer 06202222222 one in January and one in March.
std::vector<TCaseRecord> quarter() {
    return {
        shopCase(1, "06301111111", "VAS-20", "Csere", 1, 15),
        shopCase(2, "06 20 2222222", "KAV-7", "Visszavétel", 1, 31),
        shopCase(3, "0630-1111111", "VAS-20", "Szervizbe átvétel", 2, 1),
        shopCase(4, "06703333333", "KAV-7", "Csere", 2, 14),
        shopCase(5, "06 30 1111111", "VAS-20", "Csere", 3, 31),
        shopCase(6, "06202222222", "PSZ-1", "Csere", 3, 31),
        shopCase(7, "06704444444", "PSZ-1", "Visszavétel", 4, 1),
    };
}

void writeQuarter(const QTemporaryDir& dir, const QString& name = QStringLiteral("cases.gar")) {
    ASSERT_TRUE(testing::writeCaseFile(dir.filePath(name), quarter()));
}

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

TEST(ReportProgram, APngReportIsOneA4PageImage) {
    QTemporaryDir dir;
    writeQuarter(dir);
    const Outcome r = start({"report", "-o", "negyedev.png", "cases.gar"}, dir.path());

    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList({"*.png"}, QDir::Files), QStringList{"negyedev.png"});
    EXPECT_EQ(QImage(dir.filePath("negyedev.png")).size(), QSize(1240, 1754));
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

TEST(ReportProgram, AFailureSaysWhyExitsWith2AndWritesNoReport) {
    QTemporaryDir dir;
    writeQuarter(dir);
    const QString unwritable = dir.filePath("nincs/r.pdf");
    // A missing folder: Windows' own number for it is 3, "Invalid filename".
#ifdef _WIN32
    const QByteArray missingFolder = "Invalid filename";
#else
    const QByteArray missingFolder = "File not found";
#endif
    struct Row {
        QStringList args;
        QByteArray err;
    };
    const Row rows[] = {
        {{"report", "-o", "r.txt", "cases.gar"},
         "tamarek-cases: option '-o': 'r.txt' names no .pdf or .png file\nTry 'tamarek-cases --help'.\n"},
        {{"report", "-o", "r.pdf", "nincs.gar"}, "tamarek-cases: nincs.gar: File not found\n"},
        {{"report", "-o", unwritable, "cases.gar"},
         "tamarek-cases: Cannot write the file \"" + unwritable.toUtf8() + "\": " + missingFolder + "\n"},
        {{"report", "--claim", "Csere", "cases.gar"},
         "tamarek-cases: unknown option '--claim'\nTry 'tamarek-cases --help'.\n"},
    };
    for (const Row& row : rows) {
        const Outcome r = start(row.args, dir.path());
        EXPECT_EQ(r.code, 2) << row.args.join(' ').toStdString();
        EXPECT_EQ(r.err, row.err) << row.args.join(' ').toStdString();
        EXPECT_EQ(r.out, QByteArray());
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"cases.gar"});
    // A date that is no day is refused before anything is read or written.
    EXPECT_EQ(start({"report", "--from", "2025-02-30", "cases.gar"}, dir.path()).code, 2);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("jelentes.pdf")));
}

}  // namespace
}  // namespace tamarek
