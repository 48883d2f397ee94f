// tamarek-cases report as a manager runs it: the picture it writes, and what
// a failure says. What the report's PDF says is read back in
// report_program_pdf_test.
#include "cases_program.h"
#include "report_quarter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace tamarek {
namespace {

using testing::Outcome;
using testing::start;
using testing::writeQuarter;

TEST(ReportProgram, APngReportIsOneA4PageImage) {
    QTemporaryDir dir;
    writeQuarter(dir);
    const Outcome r = start({"report", "-o", "negyedev.png", "cases.gar"}, dir.path());

    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList({"*.png"}, QDir::Files), QStringList{"negyedev.png"});
    EXPECT_EQ(QImage(dir.filePath("negyedev.png")).size(), QSize(1240, 1754));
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
