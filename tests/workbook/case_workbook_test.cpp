// list and find --xlsx, read back from the workbook's XML: the cells and their
// kinds, the date format, the line breaks, the frozen header and the filter,
// the widths, the rows' heights and the page set up for printing; what is
// left on disk when the workbook cannot be written; and the workbook printed
// by LibreOffice, read back from its PDF; and a plain table's workbook.
#include "workbook/case_workbook.h"
#include "case_fixture.h"
#include "cases_run.h"
#include "cli/cases_command.h"
#include "store/path_text.h"
#include "workbook/table_workbook.h"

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
    std::map<int, double> heights;  // of the rows given one, by number
    std::map<QString, QString> pageSetup;
    bool fitToPage = false;
    QString footer;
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
        } else if (r.name() == u"row" && a.hasAttribute("ht")) {
            sheet.heights[a.value("r").toInt()] = a.value("ht").toDouble();
        } else if (r.name() == u"pageSetup") {
            for (const QXmlStreamAttribute& attribute : a)
                sheet.pageSetup[attribute.name().toString()] = attribute.value().toString();
        } else if (r.name() == u"pageSetUpPr") {
            sheet.fitToPage = a.value("fitToPage") == u"1";
        } else if (r.name() == u"oddFooter") {
            sheet.footer = r.readElementText();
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
    std::string caseFile(const std::vector<TCaseRecord>& records) const {
        const QString path = dir.filePath(QStringLiteral("cases.gar"));
        EXPECT_TRUE(writeCaseFile(path, records));
        return path.toStdString();
    }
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

    const char* headers[] = {"sorszam", "datum", "name",        "cim",       "telsz", "ügyfél (telefon)", "megn", "ar",
                             "ár (Ft)", "sku",   "vasarlasido", "fogyigeny", "hiba"};
    for (int c = 0; c < 13; ++c) {
        const QString ref = QChar('A' + c) + QStringLiteral("1");
        EXPECT_EQ(s.cells.at(ref).value, QString::fromUtf8(headers[c])) << ref.toStdString();
        EXPECT_TRUE(st.at(static_cast<std::size_t>(s.cells.at(ref).style)).bold) << ref.toStdString();
    }
    EXPECT_EQ(s.frozenPane, "frozen ySplit=1");
    EXPECT_EQ(s.autoFilter, "A1:M5");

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
    EXPECT_EQ(s.cells.at("M2").type, "inlineStr");
    EXPECT_EQ(s.cells.at("M2").value, "Zörög,\nnem indul\nés füstöl");
    EXPECT_TRUE(styleOf("M2").wraps);
    EXPECT_EQ(s.cells.at("M3").value, "Nem melegszik");
    EXPECT_EQ(s.cells.at("L2").value, "Csere");
    EXPECT_EQ(s.cells.at("G2").value, "Gőzölős vasaló");

    // Widths fit the widest cell, the header with its filter button, or the
    // longest line of a fault description.
    ASSERT_EQ(s.widths.size(), 13u);
    EXPECT_LT(s.widths[0], s.widths[2]);
    EXPECT_GE(s.widths[2], QStringLiteral("Kovács Dániel Ödön").size());
    EXPECT_LT(s.widths[2], QStringLiteral("Kovács Dániel Ödön").size() + 3);
    EXPECT_GE(s.widths[1], 10.0);
    EXPECT_GE(s.widths[12], QStringLiteral("Nem melegszik").size());
    EXPECT_LT(s.widths[12], QStringLiteral("Nem melegszik").size() + 3);
    EXPECT_EQ(filesInDir(), QStringList({QStringLiteral("cases.gar"), QStringLiteral("ügyek.xlsx")}));
}

TEST_F(Workbook, AFaultDescriptionWiderThanSixtyWrapsInsteadOfWideningItsColumn) {
    TCaseRecord wide = makeCase(1, QStringLiteral("Kovács Dani"));
    wide.setText(field::hiba, QString(200, QLatin1Char('x')));
    ASSERT_EQ(runCases({"list", "--xlsx", xlsx().toStdString(), writeCaseFile(dir, {wide})}).code, 0);
    EXPECT_DOUBLE_EQ(sheet().widths.at(12), 61.7109375);  // 60 and the padding, as libxlsxwriter stores it
}

TEST_F(Workbook, ThePhoneAsTheCustomerAndThePriceAsANumberStandBesideTheTextsAsTyped) {
    struct Row {
        const char* telsz;
        const char* ar;
        const char* customer;  // nothing: an empty cell
        const char* forints;
    };
    const Row rows[] = {
        {"+36 301234567", "24 990 Ft", "301234567", "24990"},
        {"06 30 1234567", "24.990,-", "301234567", "24990"},
        {"0043 1234567", "1 234 567", "00431234567", "1234567"},
        {"nincs", "kb. 25000", nullptr, nullptr},
    };
    std::vector<TCaseRecord> cases;
    for (const Row& r : rows) {
        TCaseRecord c = makeCase(static_cast<std::int32_t>(cases.size()), QStringLiteral("Kovács Dani"));
        c.setText(field::telsz, QString::fromUtf8(r.telsz));
        c.setText(field::ar, QString::fromUtf8(r.ar));
        cases.push_back(c);
    }
    ASSERT_EQ(runCases({"list", "--xlsx", xlsx().toStdString(), caseFile(cases)}).code, 0);
    const Sheet s = sheet();
    const std::vector<Style> st = styles();
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const QString row = QString::number(i + 2);
        EXPECT_EQ(s.cells.at("E" + row).value, QString::fromUtf8(rows[i].telsz));
        EXPECT_EQ(s.cells.at("H" + row).value, QString::fromUtf8(rows[i].ar));
        if (!rows[i].customer) {
            EXPECT_EQ(s.cells.count("F" + row), 0u) << rows[i].telsz;
            EXPECT_EQ(s.cells.count("I" + row), 0u) << rows[i].ar;
            continue;
        }
        EXPECT_EQ(s.cells.at("F" + row).type, "inlineStr");
        EXPECT_EQ(s.cells.at("F" + row).value, rows[i].customer);
        EXPECT_EQ(s.cells.at("I" + row).type, "") << rows[i].ar;  // a number
        EXPECT_EQ(s.cells.at("I" + row).value, rows[i].forints);
        EXPECT_EQ(st.at(static_cast<std::size_t>(s.cells.at("I" + row).style)).format, "#,##0");
    }
}

TEST_F(Workbook, RowsAreAsHighAsTheirLinesAndThePagePrintsAcrossWithItsHeaderOnEveryPage) {
    const struct {
        QString hiba;
        double height;  // 0: the default, no height of its own
    } rows[] = {
        {QStringLiteral("Nem melegszik"), 0},
        {QStringLiteral("Zörög,\r\nnem indul\r\nés füstöl"), 45},
        // 130 characters on one line wrap in the 60 a column holds: 3 lines,
        // and a second line besides.
        {QString(130, QLatin1Char('x')) + QStringLiteral("\r\nvége"), 60},
        // More lines than a row shows: ten of them.
        {QStringLiteral("a\r\n").repeated(30) + QStringLiteral("b"), 150},
    };
    std::vector<TCaseRecord> cases;
    for (const auto& r : rows) {
        TCaseRecord c = makeCase(static_cast<std::int32_t>(cases.size()), QStringLiteral("Kovács Dani"));
        c.setText(field::hiba, r.hiba);
        cases.push_back(c);
    }
    ASSERT_EQ(runCases({"list", "--xlsx", xlsx().toStdString(), caseFile(cases)}).code, 0);
    const Sheet s = sheet();
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const int row = static_cast<int>(i) + 2;
        if (rows[i].height == 0)
            EXPECT_EQ(s.heights.count(row), 0u) << row;
        else
            EXPECT_DOUBLE_EQ(s.heights.at(row), rows[i].height) << row;
    }
    EXPECT_EQ(s.pageSetup.at("orientation"), "landscape");
    EXPECT_EQ(s.pageSetup.at("paperSize"), "9");     // A4
    EXPECT_EQ(s.pageSetup.at("fitToHeight"), "0");   // one page wide, as many long as it takes
    EXPECT_EQ(s.pageSetup.count("fitToWidth"), 0u);  // 1 is the default
    EXPECT_TRUE(s.fitToPage);
    EXPECT_EQ(s.footer, "&L&F &A&R&P. oldal / &N");  // the file and sheet, the page of the pages
    const QByteArray workbook = unzipped(xlsx(), QStringLiteral("xl/workbook.xml"));
    EXPECT_TRUE(
        workbook.contains("<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"0\">'Ügyek'!$1:$1</definedName>"))
        << workbook.toStdString();
}

TEST_F(Workbook, LibreOfficePrintsEveryLineOfAFaultDescription) {
    if (QStringLiteral(TAMAREK_SOFFICE).isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice, Debian's libreoffice-calc-nogui) is not installed";
    TCaseRecord c = makeCase(1, QStringLiteral("Kovács Dani"));
    c.setText(field::hiba, QStringLiteral("Első sor: zörög\r\nMásodik sor: nem indul\r\nHarmadik sor: füstöl"));
    ASSERT_EQ(runCases({"list", "--xlsx", xlsx().toStdString(), writeCaseFile(dir, {c})}).code, 0);
    QProcess soffice;
    soffice.setWorkingDirectory(dir.path());
    soffice.start(QStringLiteral(TAMAREK_SOFFICE),
                  {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profil")),
                   QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                   QStringLiteral("--outdir"), dir.path(), xlsx()});
    ASSERT_TRUE(soffice.waitForFinished(120000));
    ASSERT_EQ(soffice.exitCode(), 0) << soffice.readAllStandardError().toStdString();
    QProcess text;
    text.start(QStringLiteral(TAMAREK_PDFTOTEXT),
               {QStringLiteral("-layout"), dir.filePath(QStringLiteral("ügyek.pdf")), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    for (const char* line : {"Első sor: zörög", "Második sor: nem indul", "Harmadik sor: füstöl"})
        EXPECT_TRUE(printed.contains(QString::fromUtf8(line))) << line << "\nin:\n" << printed.toStdString();
    // One page, the header on it, and the footer with the file's name.
    EXPECT_TRUE(printed.contains(QStringLiteral("1. oldal / 1"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("ügyek.xlsx"))) << printed.toStdString();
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
    EXPECT_EQ(s.autoFilter, "A1:M2");

    ASSERT_EQ(runCases({"find", "--serial", "99", "--xlsx", xlsx().toStdString(), file}).code, 0);
    s = sheet();
    EXPECT_EQ(s.cells.at("M1").value, "hiba");
    EXPECT_EQ(s.cells.count("A2"), 0u);
    EXPECT_EQ(s.autoFilter, "A1:M1");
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
        EXPECT_EQ(r.err, "tamarek-cases: " + target.toStdString() + " is the case file; nothing is written over it\n");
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
        EXPECT_EQ(s.autoFilter, QStringLiteral("A1:M%1").arg(serials.size() + 1)) << member;
        EXPECT_EQ(s.pageSetup.at("orientation"), "landscape") << member;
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

    // The status columns after the case's own and the two the workbook adds: 13 and 18.
    EXPECT_EQ(s.cells.at("N1").value, "position");
    EXPECT_EQ(s.cells.at("Q1").value, "urgency");
    EXPECT_EQ(s.cells.at("AE1").value, "entries");
    EXPECT_EQ(s.autoFilter, "A1:AE3");
    EXPECT_EQ(s.widths.size(), 31u);
    EXPECT_EQ(s.cells.at("Q2").value, "overdue");
    EXPECT_EQ(s.cells.at("Q3").value, "within");
    EXPECT_EQ(s.cells.at("N2").type, "");  // a number
    EXPECT_EQ(s.cells.at("N3").value, "1");
    EXPECT_EQ(styleOf("R2").format, "yyyy-mm-dd");  // the answer's day
    for (int c = 0; c < 31; ++c) {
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

// A list that is not of cases: its numbers are numbers, its texts texts (a
// phone key keeps its leading zero), under the case sheets' header, filter,
// widths and page; past a sheet's rows it goes on on the next.
TEST_F(Workbook, ATableWritesItsCellsByKindAndSetsItsSheetsUpAsTheCaseSheets) {
    {
        TableWorkbook book(textPath(xlsx()), QStringLiteral("Vevők"),
                           {QStringLiteral("ügyfél (telefon)"), QStringLiteral("igény"), QStringLiteral("első"),
                            QStringLiteral("nevek")},
                           2);
        const WorkbookCell first[] = {WorkbookCell::ofText(QStringLiteral("0630123")), WorkbookCell::ofNumber(12.5),
                                      WorkbookCell::ofDay(45000),
                                      WorkbookCell::ofText(QStringLiteral("Kovács Dániel Ödön, Nagy Éva"))};
        const WorkbookCell second[] = {WorkbookCell::ofText(QStringLiteral("301")), WorkbookCell{}};
        book.writeRow(first);
        book.writeRow(second);
        book.writeRow(second);
        book.finish();
    }
    const Sheet s = sheet();
    const std::vector<Style> st = styles();
    auto styleOf = [&](const char* ref) { return st.at(static_cast<std::size_t>(s.cells.at(ref).style)); };
    EXPECT_EQ(s.cells.at("A1").value, "ügyfél (telefon)");
    EXPECT_TRUE(styleOf("D1").bold);
    EXPECT_EQ(s.frozenPane, "frozen ySplit=1");
    EXPECT_EQ(s.autoFilter, "A1:D3");
    EXPECT_EQ(s.pageSetup.at("orientation"), "landscape");
    EXPECT_TRUE(s.fitToPage);
    EXPECT_EQ((std::pair(s.cells.at("A2").type, s.cells.at("A2").value)),
              (std::pair(QStringLiteral("inlineStr"), QStringLiteral("0630123"))));
    EXPECT_EQ((std::pair(s.cells.at("B2").type, s.cells.at("B2").value)),
              (std::pair(QString(), QStringLiteral("12.5"))));
    EXPECT_EQ(s.cells.at("C2").value, "45000");
    EXPECT_EQ(styleOf("C2").format, "yyyy-mm-dd");
    EXPECT_EQ(s.cells.count("B3"), 0u);  // an empty cell is not written
    ASSERT_EQ(s.widths.size(), 4u);
    EXPECT_GE(s.widths[3], QStringLiteral("Kovács Dániel Ödön, Nagy Éva").size());
    EXPECT_LT(s.widths[3], QStringLiteral("Kovács Dániel Ödön, Nagy Éva").size() + 3);
    EXPECT_LT(s.widths[1], s.widths[0]);
    const QByteArray workbook = unzipped(xlsx(), QStringLiteral("xl/workbook.xml"));
    EXPECT_TRUE(workbook.contains("<sheet name=\"Vevők 2\" sheetId=\"2\"")) << workbook.toStdString();
    const Sheet next = readSheet(unzipped(xlsx(), QStringLiteral("xl/worksheets/sheet2.xml")));
    EXPECT_EQ(next.cells.at("A1").value, "ügyfél (telefon)");
    EXPECT_EQ(next.cells.at("A2").value, "301");
    EXPECT_EQ(next.autoFilter, "A1:D2");
    EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("ügyek.xlsx")});
}

}  // namespace
}  // namespace tamarek

#ifdef __linux__
#include <sys/inotify.h>
#include <unistd.h>

namespace tamarek {
namespace {

// libxlsxwriter's temporary files are made beside the workbook, not in the
// system's temporary folder, whose room (a small tmpfs) has nothing to do
// with the workbook's: there a full one made an empty part of the workbook
// with exit 0.
TEST(WorkbookTemporaryFiles, AreMadeBesideTheWorkbook) {
    QTemporaryDir dir;
    const std::string file = testing::writeCaseFile(dir, {testing::makeCase(1, QStringLiteral("Kovács Dani"))});
    const QString out = dir.filePath(QStringLiteral("kimenet"));
    ASSERT_TRUE(QDir().mkdir(out));
    const int fd = ::inotify_init1(IN_NONBLOCK);
    ASSERT_GE(fd, 0);
    ASSERT_GE(::inotify_add_watch(fd, out.toUtf8().constData(), IN_CREATE), 0);
    const testing::CasesResult r = testing::runCases(
        {"list", "--xlsx", (out + QStringLiteral("/ügyek.xlsx")).toStdString(), file});
    ASSERT_EQ(r.code, 0) << r.err;
    QStringList created;
    alignas(inotify_event) char events[4096];
    for (ssize_t n; (n = ::read(fd, events, sizeof events)) > 0;)
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(events + at);
            if (e->len > 0) created << QString::fromUtf8(e->name);
            at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    ::close(fd);
    created.removeIf([](const QString& n) { return n.endsWith(QStringLiteral(".part")); });
    EXPECT_FALSE(created.isEmpty()) << "no temporary file was made beside the workbook";
    // None is left behind.
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ügyek.xlsx")});
}

}  // namespace
}  // namespace tamarek
#endif
