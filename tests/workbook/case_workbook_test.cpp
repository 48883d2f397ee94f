// list and find --xlsx, read back from the workbook's XML: the cells and their
// kinds, the date format, the line breaks, the frozen header and the filter,
// the widths; and what is left on disk when the workbook cannot be written.
#include "workbook/case_workbook.h"
#include "case_fixture.h"
#include "cases_run.h"
#include "cli/cases_command.h"
#include "store/path_text.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <limits>
#include <map>

namespace tamarek {
namespace {

using namespace testing;  // tamarek::testing: the case files and runCases

QByteArray unzipped(const QString& xlsx, const QString& member) {
    QProcess unzip;
    unzip.start(QStringLiteral(TAMAREK_UNZIP), {QStringLiteral("-p"), xlsx, member});
    EXPECT_TRUE(unzip.waitForFinished(30000));
    EXPECT_EQ(unzip.exitCode(), 0) << member.toStdString() << ": " << unzip.readAllStandardError().toStdString();
    return unzip.readAllStandardOutput();
}

struct Cell {
    int style = 0;
    QString type;   // "" for a number, "inlineStr" for a text
    QString value;  // the number, or the text
};

// A cell's style as a spreadsheet applies it: its number format's code and
// whether its font is bold and its text wraps.
struct Style {
    QString format;
    bool bold = false;
    bool wraps = false;
    QString fill;  // the solid fill's colour, "FFRRGGBB"; empty for none
};

struct Sheet {
    std::map<QString, Cell> cells;  // by reference, "A1"
    std::vector<double> widths;     // of columns A, B, ...
    QString frozenPane;             // the pane's state and split, "frozen ySplit=1"
    QString autoFilter;
};

Sheet readSheet(const QByteArray& xml) {
    Sheet sheet;
    QXmlStreamReader r(xml);
    QString at;
    while (!r.atEnd()) {
        if (r.readNext() != QXmlStreamReader::StartElement) continue;
        const auto a = r.attributes();
        if (r.name() == u"c") {
            at = a.value("r").toString();
            sheet.cells[at] = {a.value("s").toInt(), a.value("t").toString(), {}};
        } else if (r.name() == u"v" || r.name() == u"t") {
            sheet.cells[at].value = r.readElementText();
        } else if (r.name() == u"col") {
            sheet.widths.push_back(a.value("width").toDouble());
        } else if (r.name() == u"pane") {
            sheet.frozenPane = a.value("state").toString() + " ySplit=" + a.value("ySplit").toString();
        } else if (r.name() == u"autoFilter") {
            sheet.autoFilter = a.value("ref").toString();
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorString().toStdString();
    return sheet;
}

std::vector<Style> readStyles(const QByteArray& xml) {
    std::map<int, QString> formats = {{0, QStringLiteral("General")}};
    std::vector<bool> boldFonts;
    std::vector<QString> fills;
    std::vector<Style> styles;
    QXmlStreamReader r(xml);
    QString section;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token != QXmlStreamReader::StartElement) continue;
        const auto a = r.attributes();
        if (r.name() == u"fonts" || r.name() == u"fills" || r.name() == u"cellXfs" || r.name() == u"cellStyleXfs")
            section = r.name().toString();
        if (r.name() == u"numFmt") formats[a.value("numFmtId").toInt()] = a.value("formatCode").toString();
        if (r.name() == u"font") boldFonts.push_back(false);
        if (r.name() == u"b" && section == u"fonts") boldFonts.back() = true;
        if (r.name() == u"fill") fills.push_back({});
        if (r.name() == u"fgColor" && section == u"fills") fills.back() = a.value("rgb").toString();
        if (r.name() == u"xf" && section == u"cellXfs")
            styles.push_back({formats[a.value("numFmtId").toInt()], boldFonts.at(a.value("fontId").toUInt()), false,
                              fills.at(a.value("fillId").toUInt())});
        if (r.name() == u"alignment" && section == u"cellXfs") styles.back().wraps = a.value("wrapText") == u"1";
    }
    return styles;
}

class Workbook : public ::testing::Test {
protected:
    QString xlsx() const { return dir.filePath(QStringLiteral("ügyek.xlsx")); }
    Sheet sheet() const { return readSheet(unzipped(xlsx(), QStringLiteral("xl/worksheets/sheet1.xml"))); }
    std::vector<Style> styles() const { return readStyles(unzipped(xlsx(), QStringLiteral("xl/styles.xml"))); }
    QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
};

TEST_F(Workbook, ListWritesNumberDateAndWrappedTextCellsUnderAFrozenFilteredBoldHeader) {
    TCaseRecord first = makeCase(-3, QStringLiteral("Kovács Dániel Ödön"), 45000.0);
    first.setText(field::hiba, QStringLiteral("Zörög,\r\nnem indul\r\nés füstöl"));
    // 1 January 1900, which the spreadsheet counts as its day 1; 30 December
    // 1899, which it cannot hold as a date; a value that is no date.
    const TCaseRecord early = makeCase(7, QStringLiteral("Nagy Éva"), 2.0);
    const TCaseRecord beforeSpreadsheets = makeCase(8, QStringLiteral("Kis Pál"), 0.0);
    const TCaseRecord noDate = makeCase(9, QStringLiteral("Tóth Ede"), std::numeric_limits<double>::quiet_NaN());
    const std::string file = writeCaseFile(dir, {first, early, beforeSpreadsheets, noDate});

    const CasesResult r = runCases({"list", "--xlsx", xlsx().toStdString(), file});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const Sheet s = sheet();
    const std::vector<Style> st = styles();
    auto styleOf = [&](const char* ref) { return st.at(static_cast<std::size_t>(s.cells.at(ref).style)); };

    const char* headers[] = {"sorszam", "datum", "name",        "cim",       "telsz", "megn",
                             "ar",      "sku",   "vasarlasido", "fogyigeny", "hiba"};
    for (int c = 0; c < 11; ++c) {
        const QString ref = QChar('A' + c) + QStringLiteral("1");
        EXPECT_EQ(s.cells.at(ref).value, headers[c]) << ref.toStdString();
        EXPECT_TRUE(st.at(static_cast<std::size_t>(s.cells.at(ref).style)).bold) << ref.toStdString();
    }
    EXPECT_EQ(s.frozenPane, "frozen ySplit=1");
    EXPECT_EQ(s.autoFilter, "A1:K5");

    // sorszam: a number; datum: the day as a date shown yyyy-mm-dd.
    EXPECT_EQ(s.cells.at("A2").type, "");
    EXPECT_EQ(s.cells.at("A2").value, "-3");
    EXPECT_EQ(s.cells.at("B2").type, "");
    EXPECT_EQ(s.cells.at("B2").value, "45000");
    EXPECT_EQ(styleOf("B2").format, "yyyy-mm-dd");
    EXPECT_EQ(s.cells.at("B3").value, "1");
    EXPECT_EQ(styleOf("B3").format, "yyyy-mm-dd");
    EXPECT_EQ(s.cells.at("B4").type, "inlineStr");
    EXPECT_EQ(s.cells.at("B4").value, "1899-12-30");
    EXPECT_EQ(s.cells.count("B5"), 0u);
    EXPECT_EQ(s.cells.at("C5").value, "Tóth Ede");

    // hiba: its lines with LF between them, in a wrapped cell; a one-line
    // text stays plain.
    EXPECT_EQ(s.cells.at("K2").type, "inlineStr");
    EXPECT_EQ(s.cells.at("K2").value, "Zörög,\nnem indul\nés füstöl");
    EXPECT_TRUE(styleOf("K2").wraps);
    EXPECT_EQ(s.cells.at("K3").value, "Nem melegszik");
    EXPECT_EQ(s.cells.at("J2").value, "Csere");
    EXPECT_EQ(s.cells.at("F2").value, "Gőzölős vasaló");

    // Widths fit the widest cell, the header with its filter button, or the
    // longest line of a fault description.
    ASSERT_EQ(s.widths.size(), 11u);
    EXPECT_LT(s.widths[0], s.widths[2]);
    EXPECT_GE(s.widths[2], QStringLiteral("Kovács Dániel Ödön").size());
    EXPECT_LT(s.widths[2], QStringLiteral("Kovács Dániel Ödön").size() + 3);
    EXPECT_GE(s.widths[1], 10.0);
    EXPECT_GE(s.widths[10], QStringLiteral("Nem melegszik").size());
    EXPECT_LT(s.widths[10], QStringLiteral("Nem melegszik").size() + 3);
    EXPECT_EQ(filesInDir(), QStringList({QStringLiteral("cases.gar"), QStringLiteral("ügyek.xlsx")}));
}

TEST_F(Workbook, AFaultDescriptionWiderThanSixtyWrapsInsteadOfWideningItsColumn) {
    TCaseRecord wide = makeCase(1, QStringLiteral("Kovács Dani"));
    wide.setText(field::hiba, QString(200, QLatin1Char('x')));
    ASSERT_EQ(runCases({"list", "--xlsx", xlsx().toStdString(), writeCaseFile(dir, {wide})}).code, 0);
    EXPECT_DOUBLE_EQ(sheet().widths.at(10), 61.7109375);  // 60 and the padding, as libxlsxwriter stores it
}

TEST_F(Workbook, FindWritesOnlyItsMatchesAndAnEmptyResultIsTheHeaderAlone) {
    const std::string file = writeCaseFile(
        dir, {makeCase(1, QStringLiteral("Kovács Dani")), makeCase(2, QStringLiteral("Nagy Éva")),
              makeCase(3, QStringLiteral("KOVÁCS Béla"), 45100.0)});
    ASSERT_EQ(runCases({"find", "--name", "kov", "--from", "2023-06-01", "--xlsx", xlsx().toStdString(), file}).code,
              0);
    Sheet s = sheet();
    EXPECT_EQ(s.cells.at("A2").value, "3");
    EXPECT_EQ(s.cells.count("A3"), 0u);
    EXPECT_EQ(s.autoFilter, "A1:K2");

    ASSERT_EQ(runCases({"find", "--serial", "99", "--xlsx", xlsx().toStdString(), file}).code, 0);
    s = sheet();
    EXPECT_EQ(s.cells.at("K1").value, "hiba");
    EXPECT_EQ(s.cells.count("A2"), 0u);
    EXPECT_EQ(s.autoFilter, "A1:K1");
}

TEST_F(Workbook, AWorkbookThatCannotBeWrittenFailsWithExit2AndLeavesNothingBehind) {
    const std::string file = writeCaseFile(dir, {makeCase(1, QStringLiteral("Kovács Dani"))});
    const QString missingFolder = dir.filePath(QStringLiteral("nincs/ügyek.xlsx"));
    CasesResult r = runCases({"list", "--xlsx", missingFolder.toStdString(), file});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "tamarek-cases: " + missingFolder.toStdString() +
                         ": File not found (creating the workbook beside it); nothing was written\n");

    // A case file that cannot be read: no workbook, no part file, and an
    // earlier workbook of that name left as it was.
    ASSERT_TRUE(writeCaseFile(xlsx(), {}, false, "earlier"));
    r = runCases({"list", "--xlsx", xlsx().toStdString(), dir.filePath("nincs.gar").toStdString()});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "tamarek-cases: " + dir.filePath("nincs.gar").toStdString() + ": File not found\n");
    // Nor over the case file it is made from, by any name.
    const QString link = dir.filePath(QStringLiteral("ügyek.gar"));
    ASSERT_TRUE(QFile::link(QString::fromStdString(file), link));
    for (const QString& target : {QString::fromStdString(file), link}) {
        r = runCases({"list", "--xlsx", target.toStdString(), file});
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, "tamarek-cases: " + target.toStdString() +
                             " is the case file itself; the workbook is not written over it\n");
    }
    ASSERT_TRUE(QFile::remove(link));
    EXPECT_EQ(QFileInfo(QString::fromStdString(file)).size(), 488);

    QFile earlier(xlsx());
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "earlier");
    EXPECT_EQ(filesInDir(), QStringList({QStringLiteral("cases.gar"), QStringLiteral("ügyek.xlsx")}));
}

TEST_F(Workbook, CasesBeyondASheetsRowsContinueOnTheNextSheetUnderItsOwnHeader) {
    {
        CaseWorkbook book(textPath(xlsx()), 2);
        for (std::int32_t serial = 1; serial <= 5; ++serial)
            book.writeCase(makeCase(serial, QStringLiteral("Kovács Dani")).view());
        book.finish();
    }
    const QByteArray workbook = unzipped(xlsx(), QStringLiteral("xl/workbook.xml"));
    EXPECT_TRUE(workbook.contains("<sheet name=\"Ügyek\" sheetId=\"1\"")) << workbook.toStdString();
    EXPECT_TRUE(workbook.contains("<sheet name=\"Ügyek 3\" sheetId=\"3\"")) << workbook.toStdString();
    const std::vector<std::pair<const char*, std::vector<QString>>> sheets = {{"xl/worksheets/sheet1.xml", {"1", "2"}},
                                                                              {"xl/worksheets/sheet2.xml", {"3", "4"}},
                                                                              {"xl/worksheets/sheet3.xml", {"5"}}};
    for (const auto& [member, serials] : sheets) {
        const Sheet s = readSheet(unzipped(xlsx(), QString::fromLatin1(member)));
        EXPECT_EQ(s.cells.at("A1").value, "sorszam") << member;
        EXPECT_EQ(s.frozenPane, "frozen ySplit=1") << member;
        EXPECT_EQ(s.autoFilter, QStringLiteral("A1:K%1").arg(serials.size() + 1)) << member;
        for (std::size_t i = 0; i < serials.size(); ++i)
            EXPECT_EQ(s.cells.at(QStringLiteral("A%1").arg(i + 2)).value, serials[i]) << member;
        EXPECT_EQ(s.cells.count(QStringLiteral("A%1").arg(serials.size() + 2)), 0u) << member;
    }
    EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("ügyek.xlsx")});
}

// The name of the spreadsheet's column `i`, from 0: A, ..., Z, AA, ...
QString columnName(int i) { return i < 26 ? QString(QChar('A' + i)) : columnName(i / 26 - 1) + QChar('A' + i % 26); }

TEST_F(Workbook, StatusFillsEveryCellOfAnOverdueRowAndSaysSoInItsUrgencyColumn) {
    qputenv("TAMAREK_TODAY", "2026-12-22");
    // Dropped off in 2023 and never answered; dropped off today.
    const std::string file = writeCaseFile(
        dir, {makeCase(1, QStringLiteral("Kovács Dani"), 45000.0), makeCase(2, QStringLiteral("Nagy Éva"), kToday)});
    const CasesResult r = runCases({"status", "--xlsx", xlsx().toStdString(), file});
    qunsetenv("TAMAREK_TODAY");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "");
    const Sheet s = sheet();
    const std::vector<Style> st = styles();
    auto styleOf = [&](const QString& ref) { return st.at(static_cast<std::size_t>(s.cells.at(ref).style)); };

    // The status columns after the case's own: 11 and 18.
    EXPECT_EQ(s.cells.at("L1").value, "position");
    EXPECT_EQ(s.cells.at("O1").value, "urgency");
    EXPECT_EQ(s.cells.at("AC1").value, "entries");
    EXPECT_EQ(s.autoFilter, "A1:AC3");
    EXPECT_EQ(s.widths.size(), 29u);
    EXPECT_EQ(s.cells.at("O2").value, "overdue");
    EXPECT_EQ(s.cells.at("O3").value, "within");
    EXPECT_EQ(s.cells.at("L2").type, "");  // a number
    EXPECT_EQ(s.cells.at("L3").value, "1");
    EXPECT_EQ(styleOf("P2").format, "yyyy-mm-dd");  // the answer's day
    for (int c = 0; c < 29; ++c) {
        const QString marked = columnName(c) + QStringLiteral("2");
        const QString plain = columnName(c) + QStringLiteral("3");
        // Every cell of the overdue row, the empty ones too (no settlement yet).
        ASSERT_EQ(s.cells.count(marked), 1u) << marked.toStdString();
        EXPECT_EQ(styleOf(marked).fill, "FFFFC7CE") << marked.toStdString();
        if (s.cells.count(plain)) {
            EXPECT_EQ(styleOf(plain).fill, "") << plain.toStdString();
        }
    }
    EXPECT_EQ(styleOf("B2").format, "yyyy-mm-dd");
}

}  // namespace
}  // namespace tamarek
