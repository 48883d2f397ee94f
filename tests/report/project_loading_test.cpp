// Loading "Project1.rav": which report runs, and the two texts a shop sees
// when its file is missing or is not a project of ours.
#include "report/report_project.h"
#include "store/errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace tamarek::report;

namespace {

// Both paths come from macros set by the build. They must be string literals, since the next line
// joins one with the file name at compile time.
const QString kFixtures = QStringLiteral(TAMAREK_REPORT_FIXTURES);
const QString kShipped = QStringLiteral(TAMAREK_SHARE_DIR "/Project1.rav");

// Turns the outcome into a text that can be compared. Only `tamarek::Error` is caught, so another
// kind of exception escapes and fails the test instead of passing for a rejection.
QString failureOf(const QString& path) {
    try {
        loadProject(path);
    } catch (const tamarek::Error& e) {
        return e.text();
    }
    return QStringLiteral("(loaded)");
}

// The same for bytes in memory, which leaves out the file access and so the text about a missing
// file.
QString parseFailureOf(const QByteArray& bytes) {
    try {
        parseProject(bytes);
    } catch (const tamarek::Error& e) {
        return e.text();
    }
    return QStringLiteral("(loaded)");
}

TEST(ProjectLoading, MissingFileNamesItsFullPathInQuotes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Project1.rav");
    EXPECT_EQ(failureOf(path),
              "The following reporting project does not exist:\r\"" + QDir::toNativeSeparators(path) + "\"");
    // A folder of that name is no project file either.
    QDir(dir.path()).mkdir("Project1.rav");
    // Only the start is compared: what matters is that a directory gets the text for a missing
    // file and not the one for an invalid format.
    EXPECT_TRUE(failureOf(path).startsWith("The following reporting project does not exist:\r"));
}

TEST(ProjectLoading, RelativeNameIsResolvedAgainstTheWorkingDirectory) {
    QTemporaryDir dir;
    // The working directory belongs to the whole process. It is put back before the check, so
    // later tests, and the removal of the temporary folder, do not run from inside it.
    const QString before = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const QString text = failureOf("Project1.rav");
    QDir::setCurrent(before);
    EXPECT_EQ(text, "The following reporting project does not exist:\r\"" +
                        QDir::toNativeSeparators(QDir(dir.path()).absoluteFilePath("Project1.rav")) + "\"");
}

TEST(ProjectLoading, WhatIsNotOurFormatIsInvalid) {
    // A fixture missing from the folder would give the other error text, so it cannot slip through
    // as an invalid one.
    for (const char* file :
         {"not_json.rav", "empty.rav", "array_root.rav", "wrong_tag.rav", "wrong_version.rav", "no_reports.rav",
          "no_page.rav", "bad_item.rav", "negative_size.rav", "size_as_text.rav", "zero_font.rav"})
        EXPECT_EQ(failureOf(kFixtures + "/" + file), "Invalid Project Format") << file;
}

TEST(ProjectLoading, InvalidItemFieldsTable) {
    // %1 takes the page and %2 the items. Each case spoils just one of them.
    const QString head =
        R"({"format": "tamarek-report", "version": 1, "reports": [{"name": "R", "page": %1, "items": [%2]}]})";
    const QString a4 = R"({"size": "A4"})";
    // An empty `page` stands for the good A4 page, and an empty `item` leaves the item list empty,
    // which loads by itself as the test on copies shows. The margin case fails by width: 150 + 150
    // mm is more than the 210 mm of A4.
    const struct {
        const char* page;
        const char* item;
    } cases[] = {
        {R"({"size": "A2"})", ""},
        {R"({"size": {"width": 0, "height": 100}})", ""},
        {R"({"size": "A4", "orientation": "sideways"})", ""},
        {R"({"size": "A4", "margins": {"left": 150, "right": 150}})", ""},
        {"", R"({"type": "text", "x": 0, "y": 0, "w": 10, "h": 5, "align": "justify"})"},
        {"", R"({"type": "text", "x": 0, "y": 0, "w": 10, "h": 5, "color": "red"})"},
        {"", R"({"type": "text", "x": 0, "y": 0, "w": 10, "h": 5, "wrap": "yes"})"},
        {"", R"({"type": "text", "x": 0, "y": 0, "w": 10, "h": 1e300})"},
        {"", R"({"type": "text", "x": 0, "w": 10, "h": 5})"},
        {"", R"({"type": "line", "x1": 0, "y1": 0, "x2": 10, "y2": 0, "width": -1})"},
        {"", R"({"type": "barcode", "x": 0, "y": 0, "w": 10, "h": 5, "data": "1", "symbology": "ean13"})"},
        {"", R"({"type": "barcode", "x": 0, "y": 0, "w": 10, "h": 5})"},
        {"", R"({"type": "image", "x": 0, "y": 0, "w": 10, "h": 5, "data": "bm90IGFuIGltYWdl"})"},
        {"", R"({"type": "image", "x": 0, "y": 0, "w": 10, "h": 5, "data": "!!!"})"},
        {"", R"("text")"},
    };
    for (const auto& c : cases) {
        // `*c.page` is the first character, which is the zero terminator for an empty string, so
        // A4 is used. Passing both values in one `arg` call fills the places in a single pass, and
        // a percent sign in a value is not replaced again.
        const QString json = head.arg(*c.page ? QString(c.page) : a4, QString(c.item));
        EXPECT_EQ(parseFailureOf(json.toUtf8()), "Invalid Project Format") << json.toStdString();
    }
    // The same frame with a good item loads, so the cases above fail for their own fault.
    EXPECT_EQ(parseFailureOf(head.arg(a4, R"({"type": "text", "x": 0, "y": 0, "w": 10, "h": 5})").toUtf8()),
              "(loaded)");
}

TEST(ProjectLoading, MoreThanTenCopiesIsInvalid) {
    const auto withCopies = [](int n) {
        QStringList names;
        for (int i = 0; i < n; ++i) names << QStringLiteral("\"%1. példány\"").arg(i + 1);
        return QStringLiteral(R"({"format": "tamarek-report", "version": 1, "reports": [{"name": "R",
            "page": {"size": "A5"}, "copies": [%1], "items": []}]})")
            .arg(names.join(QLatin1Char(',')))
            .toUtf8();
    };
    // The limit is inclusive, so both sides of it are tested: ten copies load and eleven do not.
    EXPECT_EQ(parseFailureOf(withCopies(10)), "(loaded)");
    EXPECT_EQ(parseFailureOf(withCopies(11)), "Invalid Project Format");
}

TEST(ProjectLoading, FileLargerThanTheLimitIsInvalid) {
    QTemporaryDir dir;
    QFile f(dir.filePath("Project1.rav"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QFile shipped(kShipped);
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    // Starting from a project that loads means only its size can be the reason for the rejection.
    QByteArray json = shipped.readAll();
    // Valid JSON, padded with white space past the limit.
    json.insert(1, QByteArray(kMaxProjectBytes, ' '));
    // The padding alone is as long as the limit, so with the project's own bytes the file exceeds
    // it whatever the shipped project's length.
    f.write(json);
    // Closing flushes the buffered bytes, so `failureOf` reads the complete file from disk.
    f.close();
    EXPECT_EQ(failureOf(f.fileName()), "Invalid Project Format");
}

TEST(ProjectLoading, ActiveReportIsTheLastActiveByExactName) {
    const Project named = loadProject(kFixtures + "/two_reports.rav");
    EXPECT_EQ(named.activeReport().name, "Második");
    EXPECT_EQ(named.activeReport().page.sizeMm(), QSizeF(120, 80));  // landscape swaps the sides

    // "második" is not "Második": the first report runs.
    const Project unknown = loadProject(kFixtures + "/last_active_unknown.rav");
    // A `lastActive` that matches no report exactly is not an error; the choice falls back to the
    // first report.
    EXPECT_EQ(unknown.activeReport().name, "Első");
    EXPECT_EQ(loadProject(kFixtures + "/minimal.rav").activeReport().name, "Egy");
}

TEST(ProjectLoading, ShippedProjectLoadsWithTwoCopies) {
    const Project p = loadProject(kShipped);
    const Report& r = p.activeReport();
    // Equal names show that the report was found by its name and not by falling back to the first.
    EXPECT_EQ(r.name, p.lastActive);
    EXPECT_EQ(r.copies, QStringList({"Ügyfél példánya", "Üzlet példánya"}));
    // `toSize` rounds to whole millimetres, so the comparison does not depend on exact
    // floating-point values.
    EXPECT_EQ(r.page.sizeMm().toSize(), QSize(210, 297));
}

// The example a shop copies from must load as it stands.
TEST(ProjectLoading, DocumentedExampleLoads) {
    QFile doc(QStringLiteral(TAMAREK_DOCS_DIR "/report-format.md"));
    ASSERT_TRUE(doc.open(QIODevice::ReadOnly));
    const QByteArray text = doc.readAll();
    // Only the first JSON block of the document is tried. Its opening fence, with the line break,
    // is 8 bytes long, which is the 8 added below.
    const qsizetype start = text.indexOf("```json\n");
    ASSERT_GE(start, 0);
    // The search starts after the opening fence, which would otherwise be found again as the
    // closing one.
    const qsizetype end = text.indexOf("```", start + 8);
    const Project p = parseProject(text.mid(start + 8, end - start - 8));
    // These counts belong to the example in the document, so a change there has to be followed
    // here.
    EXPECT_EQ(p.activeReport().copies.size(), 2);
    EXPECT_EQ(p.activeReport().items.size(), 8u);
    EXPECT_EQ(p.activeReport().continuation.items.size(), 2u);
}

// Whatever the file holds, loading gives a project or one of the two texts.
TEST(ProjectLoading, DamagedFilesNeverCrash) {
    QFile shipped(kShipped);
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray good = shipped.readAll();
    // A fixed seed repeats the same damage on each run, so a failing round can be reproduced.
    std::mt19937 rng(1250);
    int rejected = 0;
    for (int round = 0; round < 400; ++round) {
        QByteArray bad = good;
        // Odd rounds cut the file to a random shorter length, possibly zero; even rounds overwrite
        // four random bytes.
        if (round % 2) {
            bad.truncate(rng() % bad.size());
        } else {
            // A byte may be replaced by itself, or by another that leaves valid JSON, so
            // "(loaded)" is a proper outcome too.
            for (int k = 0; k < 4; ++k) bad[rng() % bad.size()] = static_cast<char>(rng() % 256);
        }
        const QString outcome = parseFailureOf(bad);
        ASSERT_TRUE(outcome == "(loaded)" || outcome == "Invalid Project Format") << outcome.toStdString();
        rejected += outcome != "(loaded)";
    }
    // There are 200 rounds of each kind, so more than 200 rejections means that both cut and
    // overwritten files were refused. It also guards against a parser that accepts nearly
    // anything.
    EXPECT_GT(rejected, 200);
}

}  // namespace
