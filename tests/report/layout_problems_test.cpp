// What a shop is told about a hand-edited "Project1.rav" that is wrong: one
// line per problem, with the line and column of the value at fault, the path
// to it and what was expected. The desk's own error box stays "Invalid
// Project Format" (project_loading_test.cpp).
#include "report/report_project.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tamarek::report;

namespace {

const QString kShipped = QStringLiteral(TAMAREK_SHARE_DIR "/Project1.rav");

// The lines as tamarek-cases layout-check prints them.
using Lines = std::vector<std::string>;

Lines problemsOf(const QByteArray& json) {
    Lines lines;
    try {
        parseProject(json);
    } catch (const ProjectFormatError& e) {
        EXPECT_EQ(e.text(), "Invalid Project Format");
        for (const LayoutProblem& p : e.problems())
            lines.push_back(describeProblem(QStringLiteral("Project1.rav"), p).toStdString());
    }
    return lines;
}

// One report; its page stands on line 5 from column 33, its one item on
// line 7 from column 8.
QByteArray withItem(const char* item, const char* page = R"({"size": "A4"})") {
    return QStringLiteral(R"({
  "format": "tamarek-report",
  "version": 1,
  "reports": [
    {"name": "Átvétel", "page": %1,
     "items": [
       %2
     ]}
  ]
})")
        .arg(QLatin1String(page), QLatin1String(item))
        .toUtf8();
}

constexpr char kGoodText[] = R"({"type": "text", "x": 0, "y": 0, "w": 50, "h": 5})";

TEST(LayoutProblems, EachMistakeIsOneLineNamingItsPlaceAndWhatWasExpected) {
    const struct {
        const char* item;
        const char* page;
        const char* line;
    } cases[] = {
        {R"({"type": "text", "x": 0, "y": 0, "w": 50, "h": 5, "font": {"size": "12pt"}})", nullptr,
         R"(Project1.rav:7:75: reports[0].items[0].font.size: expected a number above 0 and up to 500, found "12pt")"},
        {R"({"type": "text", "x": 0, "y": 0, "w": 50, "h": 5, "font": {"size": 0}})", nullptr,
         "Project1.rav:7:75: reports[0].items[0].font.size: expected a number above 0 and up to 500, found 0"},
        {R"({"type": "text", "x": 0, "y": 0, "w": 50, "h": 5, "font": {"family": " "}})", nullptr,
         R"(Project1.rav:7:77: reports[0].items[0].font.family: expected the name of a font, found " ")"},
        {R"({"type": "circle", "x": 0, "y": 0, "w": 5, "h": 5})", nullptr,
         R"(Project1.rav:7:17: reports[0].items[0].type: expected one of "text", "line", "box", "image", "barcode", found "circle")"},
        {R"({"x": 0, "y": 0, "w": 5, "h": 5})", nullptr,
         R"(Project1.rav:7:8: reports[0].items[0].type: missing, expected one of "text", "line", "box", "image", "barcode")"},
        {R"({"type": "text", "x": 0, "w": 50, "h": 5})", nullptr,
         "Project1.rav:7:8: reports[0].items[0].y: missing, expected a number from -10000 to 10000"},
        {R"({"type": "box", "x": 0, "y": 0, "w": -5, "h": 5})", nullptr,
         "Project1.rav:7:45: reports[0].items[0].w: expected a number above 0 and up to 10000, found -5"},
        {R"({"type": "text", "x": 0, "y": 0, "w": "50", "h": 5})", nullptr,
         R"(Project1.rav:7:46: reports[0].items[0].w: expected a number above 0 and up to 10000, found "50")"},
        {R"({"type": "text", "x": 0, "y": 0, "w": 10, "h": 1e300})", nullptr,
         "Project1.rav:7:55: reports[0].items[0].h: expected a number above 0 and up to 10000, found 1e+300"},
        {R"({"type": "text", "x": 0, "y": 0, "w": 50, "h": 5, "align": "justify"})", nullptr,
         R"(Project1.rav:7:67: reports[0].items[0].align: expected one of "left", "center", "right", found "justify")"},
        {R"({"type": "text", "x": 0, "y": 0, "w": 50, "h": 5, "color": "red"})", nullptr,
         R"(Project1.rav:7:67: reports[0].items[0].color: expected a colour written #rrggbb, found "red")"},
        {R"({"type": "text", "x": 0, "y": 0, "w": 50, "h": 5, "wrap": "yes"})", nullptr,
         R"(Project1.rav:7:66: reports[0].items[0].wrap: expected true or false, found "yes")"},
        {R"({"type": "line", "x1": 0, "y1": 0, "x2": 10, "y2": 0, "width": -1})", nullptr,
         "Project1.rav:7:71: reports[0].items[0].width: expected a number from 0 to 50, found -1"},
        {R"({"type": "barcode", "x": 0, "y": 0, "w": 10, "h": 5, "data": "1", "symbology": "ean13"})", nullptr,
         R"(Project1.rav:7:87: reports[0].items[0].symbology: expected one of "code128", "qr", found "ean13")"},
        {R"({"type": "barcode", "x": 0, "y": 0, "w": 10, "h": 5})", nullptr,
         "Project1.rav:7:8: reports[0].items[0].data: missing, expected a text"},
        {R"({"type": "image", "x": 0, "y": 0, "w": 10, "h": 5, "data": "bm90IGFuIGltYWdl"})", nullptr,
         R"(Project1.rav:7:67: reports[0].items[0].data: expected a PNG or JPEG picture in base64, found "bm90IGFuIGltYWdl")"},
        {R"("text")", nullptr, R"(Project1.rav:7:8: reports[0].items[0]: expected an object, found "text")"},
        {kGoodText, R"({"size": "A2"})",
         R"(Project1.rav:5:42: reports[0].page.size: expected one of "A3", "A4", "A5", "A6", "B5", "Letter", "Legal", found "A2")"},
        {kGoodText, R"({"size": 80})",
         R"(Project1.rav:5:42: reports[0].page.size: expected a size name such as "A4" or {"width": ..., "height": ...} in mm, found 80)"},
        {kGoodText, R"({"size": {"width": 0, "height": 100}})",
         "Project1.rav:5:52: reports[0].page.size.width: expected a number above 0 and up to 10000, found 0"},
        {kGoodText, R"({"size": "A4", "orientation": "sideways"})",
         R"(Project1.rav:5:63: reports[0].page.orientation: expected one of "portrait", "landscape", found "sideways")"},
        {kGoodText, R"({"size": "A5", "margins": {"left": 100, "right": 48}})",
         "Project1.rav:5:59: reports[0].page.margins: expected left and right margins of less than 148 mm together, "
         "found 148"},
        {kGoodText, R"({"orientation": "landscape"})",
         R"(Project1.rav:5:33: reports[0].page.size: missing, expected a size name such as "A4" or {"width": ..., "height": ...} in mm)"},
        {kGoodText, R"("A4")",
         R"(Project1.rav:5:33: reports[0].page: expected an object with the page's "size", found "A4")"},
    };
    for (const auto& c : cases) {
        const QByteArray json = c.page ? withItem(c.item, c.page) : withItem(c.item);
        EXPECT_EQ(problemsOf(json), Lines{c.line}) << json.toStdString();
    }
    // The frame with a good item is a good project, so each case fails for its own fault.
    EXPECT_EQ(problemsOf(withItem(kGoodText)), Lines());
}

TEST(LayoutProblems, WhatIsNotAProjectOfOursIsOneLine) {
    const struct {
        const char* json;
        const char* line;
    } cases[] = {
        {"", "Project1.rav:1:1: not valid JSON: illegal value"},
        {"[1, 2, 3]", R"(Project1.rav:1:1: expected an object with "format": "tamarek-report", found a list of 3)"},
        // A comma left out between two items points at the second.
        {"{\"reports\": [\n  {\"name\": \"a\"}\n  {\"name\": \"b\"}\n]}",
         "Project1.rav:3:3: not valid JSON: missing value separator"},
        {"{\"reports\": [\n  {\"name\": \"a\"},\n]}",
         "Project1.rav:3:1: not valid JSON: object is missing after a comma"},
        // A brace never closed is told at the last character of the text.
        {"{\"format\": \"tamarek-report\"\n\n", "Project1.rav:2:1: not valid JSON: unterminated object"},
        // Another program's file or another version: nothing more is said.
        {R"({"format": "some-other-report", "version": 1, "reports": 5})",
         R"(Project1.rav:1:12: format: expected "tamarek-report", found "some-other-report")"},
        {R"({"version": 1, "reports": []})", R"(Project1.rav:1:1: format: missing, expected "tamarek-report")"},
        {R"({"format": "tamarek-report", "version": 2, "reports": 5})",
         "Project1.rav:1:41: version: expected 1, found 2"},
        {R"({"format": "tamarek-report", "version": 1, "reports": []})",
         "Project1.rav:1:55: reports: expected at least one report, found an empty list"},
        {R"({"format": "tamarek-report", "version": 1})",
         "Project1.rav:1:1: reports: missing, expected a list of reports"},
        {R"({"format": "tamarek-report", "version": 1, "reports": [{"name": "R"}]})",
         R"(Project1.rav:1:56: reports[0].page: missing, expected an object with the page's "size")"},
    };
    for (const auto& c : cases) EXPECT_EQ(problemsOf(c.json), Lines{c.line}) << c.json;
}

// Keys missing from one object are listed in the order the format names them.
TEST(LayoutProblems, EveryProblemIsListedInTheFilesOrderPastBadItems) {
    const QByteArray json = R"({"format": "tamarek-report", "version": 1, "reports": [
  {"name": "R", "page": {"size": "A4"}, "copies": ["Ügyfél", 2, "Üzlet", "4", "5", "6", "7", "8", "9", "10", "11"],
   "items": [
    {"type": "text", "x": 0, "y": 0, "w": 10, "h": 5, "align": "middle", "valign": "left"},
    {"type": "oval"},
    {"type": "box", "x": 0, "y": 0, "w": 10, "h": 5, "fill": "#12345"},
    {"type": "line"}
   ],
   "continuation": {"flow_area": {"x": 0, "y": 0, "w": 0, "h": 5}, "items": [7]}},
  {"page": {"size": "A4", "margins": {"top": 150, "bottom": 150}}}
]})";
    const Lines expected = {
        "Project1.rav:2:51: reports[0].copies: expected at most 10 copies, found a list of 11",
        "Project1.rav:2:62: reports[0].copies[1]: expected a text, found 2",
        R"(Project1.rav:4:64: reports[0].items[0].align: expected one of "left", "center", "right", found "middle")",
        R"(Project1.rav:4:84: reports[0].items[0].valign: expected one of "top", "middle", "bottom", found "left")",
        R"(Project1.rav:5:14: reports[0].items[1].type: expected one of "text", "line", "box", "image", "barcode", found "oval")",
        R"(Project1.rav:6:62: reports[0].items[2].fill: expected a colour written #rrggbb, found "#12345")",
        "Project1.rav:7:5: reports[0].items[3].x1: missing, expected a number from -10000 to 10000",
        "Project1.rav:7:5: reports[0].items[3].y1: missing, expected a number from -10000 to 10000",
        "Project1.rav:7:5: reports[0].items[3].x2: missing, expected a number from -10000 to 10000",
        "Project1.rav:7:5: reports[0].items[3].y2: missing, expected a number from -10000 to 10000",
        "Project1.rav:9:56: reports[0].continuation.flow_area.w: expected a number above 0 and up to 10000, found 0",
        "Project1.rav:9:78: reports[0].continuation.items[0]: expected an object, found 7",
        "Project1.rav:10:3: reports[1].name: missing, expected a text",
        "Project1.rav:10:38: reports[1].page.margins: expected top and bottom margins of less than 297 mm together, "
        "found 300",
    };
    EXPECT_EQ(problemsOf(json), expected);
}

// Editors count characters, not bytes, and a Windows editor writes CR LF and
// a byte order mark; a key given twice counts where it is given last; a key
// that looks like a path is not taken for one, a key spelt with escapes is.
TEST(LayoutProblems, PlacesAreWhereAnEditorShowsThem) {
    const QByteArray crlf =
        "\xEF\xBB\xBF{\"format\": \"tamarek-report\", \"version\": 1,\r\n"
        "\"reports\": [{\"name\": \"Átvételi elismervény\", \"page\": {\"size\": \"Á4\"}}]}";
    EXPECT_EQ(
        problemsOf(crlf),
        Lines{
            R"(Project1.rav:2:63: reports[0].page.size: expected one of "A3", "A4", "A5", "A6", "B5", "Letter", "Legal", found "Á4")"});

    const QByteArray twice = withItem(
        R"({"type": "text", "x": 0, "y": 0, "w": 50, "h": 5, "font": {"size": 10, "size": "9"}})");
    EXPECT_EQ(
        problemsOf(twice),
        Lines{
            R"(Project1.rav:7:87: reports[0].items[0].font.size: expected a number above 0 and up to 500, found "9")"});

    const QByteArray lookalike =
        R"({"format": "tamarek-report", "version": 1, "reports": [{"name": "R", "page": {"size": "A4"},
  "items[0]": {"font": {"size": 1}},
  "items": [{"type": "text", "x": 0, "y": 0, "w": 50, "h": 5, "font": {"size": -1}}]}]})";
    EXPECT_EQ(
        problemsOf(lookalike),
        Lines{"Project1.rav:3:80: reports[0].items[0].font.size: expected a number above 0 and up to 500, found -1"});

    // A key written with escapes is the key it spells.
    const QByteArray escaped = withItem(
        R"({"type": "text", "x": 0, "y": 0, "w": 50, "h": 5, "\u0066o\u006et": {"size": 0}})");
    EXPECT_EQ(
        problemsOf(escaped),
        Lines{"Project1.rav:7:85: reports[0].items[0].font.size: expected a number above 0 and up to 500, found 0"});

    // A long wrong text is shown in part, and what it holds cannot break the line.
    const QByteArray longText = withItem(
        R"({"type": "text", "x": 0, "y": 0, "w": 50, "h": 5, "color": "a\"b\nc and a very long name that goes on and on"})");
    EXPECT_EQ(
        problemsOf(longText),
        Lines{
            R"(Project1.rav:7:67: reports[0].items[0].color: expected a colour written #rrggbb, found "a\"b\u000ac and a very long name that goes on …")"});
}

TEST(LayoutProblems, ShippedLayoutHasNone) {
    QFile shipped(kShipped);
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_EQ(problemsOf(shipped.readAll()), Lines());
}

TEST(LayoutProblems, FileTooLargeIsOneProblemWithoutAPlace) {
    QTemporaryDir dir;
    QFile f(dir.filePath("Project1.rav"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(kMaxProjectBytes + 1, ' '));
    f.close();
    try {
        loadProject(f.fileName());
        FAIL() << "loaded";
    } catch (const ProjectFormatError& e) {
        ASSERT_EQ(e.problems().size(), 1u);
        EXPECT_EQ(describeProblem("Project1.rav", e.problems().front()),
                  "Project1.rav: expected a file of at most 4194304 bytes, found 4194305");
    }
}

}  // namespace
