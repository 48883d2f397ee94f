// Layout rules that the shipped receipt does not reach on its own: fitting,
// flowing with awkward sizes, barcodes module by module.
#include "report/barcode.h"
#include "report/report_generator.h"
#include "report/report_project.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tamarek::report;

namespace {

// `items` is spliced inside the JSON array and `extra` right after its closing bracket, so `extra`
// has to open with a comma. The sheet is 100 by 60 mm with 5 mm margins, which leaves 90 by 50 mm
// for items. Item positions count from the margin corner, so the tests add 5 mm to get a place on
// the page.
Project project(const QString& items, const QString& extra = QString()) {
    return parseProject(QStringLiteral(R"({"format": "tamarek-report", "version": 1, "reports": [{"name": "R",
        "page": {"size": {"width": 100, "height": 60}, "margins": {"left": 5, "top": 5, "right": 5, "bottom": 5}},
        "items": [%1] %2}]})")
                            .arg(items, extra)
                            .toUtf8());
}

// The pointers lead into `page.ops`, so the page must outlive the returned list. That is why
// callers keep the page in a named variable first.
std::vector<const TextOp*> texts(const RenderedPage& page) {
    std::vector<const TextOp*> out;
    for (const PageOp& op : page.ops)
        if (const auto* t = std::get_if<TextOp>(&op)) out.push_back(t);
    return out;
}

// Runs are joined by one space, so the result equals the typed text only when lines were broken at
// single spaces and nothing was dropped.
QString joined(const TextOp& op) {
    QStringList lines;
    for (const TextRun& r : op.runs) lines << r.text;
    return lines.join(' ');
}

TEST(Layout, TooLongTextIsSetSmallerButNeverBelowSixtyPercent) {
    const Project p = project(
        R"({"type": "text", "x": 0, "y": 0, "w": 40, "h": 5, "text": "{{name}}", "font": {"size": 10}})");
    // Pixel size of the unshrunk 10 pt font, the yardstick for the comparisons below.
    const double full = layoutFont({}, 10).pixelSize();
    ReportParameters params;

    // Lays the page out anew from the current `params` at each call, so a value must be set before
    // calling. The op is returned by value because the page it lives in ends with the lambda.
    auto firstText = [&] {
        const RenderedPage page = ReportGenerator(p.activeReport(), params).page(0);
        return *texts(page).at(0);
    };
    params.set("name", "Kis Éva");  // fits: keeps its size
    EXPECT_EQ(firstText().font.pixelSize(), full);

    params.set("name", "Szentgyörgyi-Hollósy Erzsébet");  // two lines at 10 pt, one line a little smaller
    const TextOp shrunk = firstText();
    EXPECT_LT(shrunk.font.pixelSize(), full);
    // The 1 pixel of slack allows for rounding to a whole pixel size: with a full size of 40 the
    // floor is 24, and 23 still passes.
    EXPECT_GE(shrunk.font.pixelSize(), full * 0.6 - 1);
    EXPECT_EQ(joined(shrunk), params.value("name"));

    // Twenty times 18 characters, less the trimmed last space, makes 359. An untrimmed space at
    // the end could be lost in layout and spoil the comparison with `joined`.
    const QString huge = QString("Nagyon hosszú név ").repeated(20).trimmed();
    params.set("name", huge);  // no size fits: drawn whole past the box
    const TextOp over = firstText();
    EXPECT_NEAR(over.font.pixelSize(), full * 0.6, 1);
    EXPECT_EQ(joined(over), huge);
    // The 5 mm margin plus the 5 mm box height puts the box's bottom at 10 mm on the sheet. A last
    // baseline beyond that shows the lines run on instead of being cut.
    EXPECT_GT(over.runs.back().baseline.y(), (5 + 5) * kDotsPerMm);  // below the box's bottom edge
}

TEST(Layout, AlignmentPlacesLinesInTheirBox) {
    const Project p = project(
        R"({"type": "text", "x": 0, "y": 0, "w": 90, "h": 10, "text": "A", "align": "right"},
           {"type": "text", "x": 0, "y": 20, "w": 90, "h": 10, "text": "A", "align": "center", "valign": "bottom"})");
    const RenderedPage page = ReportGenerator(p.activeReport(), {}).page(0);
    const auto ops = texts(page);
    // Both boxes start at the 5 mm margin and are 90 mm wide, so their edges lie at 5 and 95 mm on
    // the sheet.
    const double left = 5 * kDotsPerMm, right = 95 * kDotsPerMm;
    // A run's x is where its text begins, so a right-aligned "A" starts a little to the left of
    // the edge, not on it.
    EXPECT_GT(ops[0]->runs[0].baseline.x(), right - 5 * kDotsPerMm);
    EXPECT_LT(ops[0]->runs[0].baseline.x(), right);
    // The centre is at 50 mm, but the run starts half a letter before it, hence the 3 mm of
    // tolerance.
    EXPECT_NEAR(ops[1]->runs[0].baseline.x(), (left + right) / 2, 3 * kDotsPerMm);
    // The box spans 25 to 35 mm on the sheet, so its middle is at 30 mm, which is the 5 + 25 here.
    EXPECT_GT(ops[1]->runs[0].baseline.y(), (5 + 25) * kDotsPerMm);  // sits in the lower half of its box
}

TEST(Layout, FlowingTextThatFitsStaysOnOnePage) {
    const Project p = project(
        R"({"type": "text", "x": 0, "y": 0, "w": 90, "h": 40, "text": "{{hiba}}", "flow": true})");
    ReportParameters params;
    // "\r\n" has to count as a single break: two runs are expected below, and a third would mean
    // an extra blank line.
    params.set("hiba", "Egy sor.\r\nKét sor.");
    const ReportGenerator gen(p.activeReport(), params);
    ASSERT_EQ(gen.pageCount(), 1);
    const RenderedPage page = gen.page(0);
    ASSERT_EQ(texts(page).size(), 1u);
    EXPECT_EQ(texts(page)[0]->runs.size(), 2u);
}

TEST(Layout, FlowAreaSmallerThanOneLineStillMovesOn) {
    // Continuation area 2 mm high, a 20 pt line: one line a page, no endless loop.
    const Project p = project(
        R"({"type": "text", "x": 0, "y": 0, "w": 90, "h": 10, "text": "{{hiba}}", "flow": true, "font": {"size": 20}})",
        R"(, "continuation": {"flow_area": {"x": 0, "y": 0, "w": 90, "h": 2}})");
    ReportParameters params;
    // A 20 pt line is about 7 mm high, so the first box of 10 mm takes one line but not two. The
    // other three lines each need a continuation page, which gives four pages.
    params.set("hiba", "egy\nkettő\nhárom\nnégy");
    const ReportGenerator gen(p.activeReport(), params);
    ASSERT_EQ(gen.pageCount(), 4);
    // Gathering the lines over all the pages shows that none is lost, repeated or out of order at
    // a page break.
    QStringList all;
    for (int i = 0; i < gen.pageCount(); ++i) {
        const RenderedPage page = gen.page(i);
        for (const TextOp* t : texts(page)) all << joined(*t);
    }
    EXPECT_EQ(all, QStringList({"egy", "kettő", "három", "négy"}));
}

TEST(Layout, PagePlaceholdersAndImages) {
    const Project p = project(
        R"({"type": "text", "x": 0, "y": 0, "w": 90, "h": 5, "text": "{{$copy}} {{$page}}/{{$pages}} {{nincs}}"},
           {"type": "image", "x": 0, "y": 10, "w": 40, "h": 20,
            "data": "iVBORw0KGgoAAAANSUhEUgAAAAIAAAABCAIAAAB7QOjdAAAADUlEQVR4nGP4zwAE/wEHAAH/4iOeWQAAAABJRU5ErkJggg=="})",
        R"(, "copies": ["A", "B"])");
    const ReportGenerator gen(p.activeReport(), {});
    // Each copy in `copies` is laid out in full, so one page of content and two copies make two
    // sheets.
    ASSERT_EQ(gen.pageCount(), 2);
    const RenderedPage second = gen.page(1);
    // Page numbers restart with each copy, so the second sheet reads 1/1 and not 2/2. `nincs` was
    // never set and prints nothing, and the space before it does not show up in the run either.
    EXPECT_EQ(joined(*texts(second)[0]), "B 1/1");
    const RenderedPage page = gen.page(0);
    const auto image = std::find_if(page.ops.begin(), page.ops.end(),
                                    [](const PageOp& op) { return std::holds_alternative<ImageOp>(op); });
    ASSERT_NE(image, page.ops.end());
    // A 2:1 picture in a 2:1 box fills it.
    EXPECT_NEAR(std::get<ImageOp>(*image).rect.width(), 40 * kDotsPerMm, 1);
    EXPECT_NEAR(std::get<ImageOp>(*image).rect.height(), 20 * kDotsPerMm, 1);
}

// Bars as module counts: the X-dimension is the box width over the symbol's
// 77 modules (10 quiet, Start C, "10", "42", check, Stop, 10 quiet).
TEST(Barcode, Code128CarriesStartAndStopPatterns) {
    // The box is as many units wide as the symbol has modules, so one module is one unit and the
    // positions below can be read as module counts.
    const QRectF box(0, 0, 77, 20);
    Barcode code = encodeBarcode(Symbology::Code128, "1042", box);
    ASSERT_TRUE(code.error.isEmpty()) << code.error.toStdString();
    // The test does not rely on the order in which the bars are returned; after sorting, index 0
    // is the leftmost.
    std::sort(code.bars.begin(), code.bars.end(), [](const QRectF& a, const QRectF& b) { return a.x() < b.x(); });
    ASSERT_GE(code.bars.size(), 6u);
    // Start C is bar 2, space 1, bar 1, space 2, bar 3, space 2.
    EXPECT_NEAR(code.bars[0].x(), 10, 0.01);
    EXPECT_NEAR(code.bars[0].width(), 2, 0.01);
    // 10 quiet modules, a bar of 2 and a space of 1 make 13.
    EXPECT_NEAR(code.bars[1].x(), 13, 0.01);
    EXPECT_NEAR(code.bars[1].width(), 1, 0.01);
    // From 13, a bar of 1 and a space of 2 lead to 16.
    EXPECT_NEAR(code.bars[2].x(), 16, 0.01);
    EXPECT_NEAR(code.bars[2].width(), 3, 0.01);
    // Stop ends in a bar of 2 modules ten modules before the right edge.
    EXPECT_NEAR(code.bars.back().right(), 67, 0.01);
    EXPECT_NEAR(code.bars.back().width(), 2, 0.01);
    for (const QRectF& bar : code.bars) EXPECT_TRUE(box.contains(bar)) << bar.x();
}

TEST(Barcode, QrIsSquareAndCentred) {
    const QRectF box(0, 0, 100, 40);
    const Barcode code = encodeBarcode(Symbology::Qr, "1042", box);
    ASSERT_FALSE(code.bars.empty());
    // A null rectangle united with a bar gives just that bar, so the starting value does not pull
    // the bounds towards the origin.
    QRectF bounds;
    for (const QRectF& bar : code.bars) bounds |= bar;
    EXPECT_NEAR(bounds.width(), bounds.height(), 0.01);
    // The shorter side of the box limits the square to 40, so at least 30 units stay free on each
    // side when it is centred.
    EXPECT_NEAR(bounds.center().x(), 50, 0.01);
    EXPECT_LE(bounds.height(), 40);
}

TEST(Barcode, TextCode128CannotHoldGivesNoBars) {
    // For empty text only the absence of bars is required; the error text is checked for the
    // unencodable letter alone.
    EXPECT_TRUE(encodeBarcode(Symbology::Code128, "", QRectF(0, 0, 10, 10)).bars.empty());
    const Barcode bad = encodeBarcode(Symbology::Code128, QStringLiteral("Ő12"), QRectF(0, 0, 10, 10));
    EXPECT_TRUE(bad.bars.empty());
    EXPECT_FALSE(bad.error.isEmpty());
}

}  // namespace
