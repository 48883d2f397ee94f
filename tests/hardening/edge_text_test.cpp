// Text at the edges of what a clerk can type or paste: ten thousand
// characters, control characters, characters Windows-1250 cannot hold, lone
// CR and LF, markup. The case file gets each cut to its field as the record
// format says; the receipt prints each whole and as typed.
#include "fake_desk.h"
#include "hardening_support.h"
#include "pdf_text.h"

#include "report/page_painter.h"
#include "report/report_generator.h"
#include "report/report_parameters.h"
#include "report/report_project.h"

#include <gtest/gtest.h>

using namespace tamarek;
using tamarek::testing::DeskHarness;
using tamarek::testing::Seen;

namespace {

const QString kShippedProject = QStringLiteral(TAMAREK_SHARE_DIR "/Project1.rav");

// The inputs of the text fields: all but the serial number and the date.
std::vector<FieldInput> textInputs() {
    std::vector<FieldInput> inputs;
    for (const FieldInput& f : kFieldInputs)
        if (f.field.kind == FieldKind::Text) inputs.push_back(f);
    return inputs;
}
const std::vector<FieldInput> kFields = textInputs();

// Saves what the form holds and returns the one record written.
QByteArray saveOne(DeskHarness& h) {
    h.desk.FormCreate();
    h.form.setText(Input::editid, "0");
    h.form.pickClaim(2);
    runGuarded(h.dialogs, [&] { h.desk.mentClick(); });
    EXPECT_EQ(h.dialogs.seen, Seen{"notice: Az adatok mentve."});
    const QByteArray bytes = h.caseBytes();
    EXPECT_EQ(bytes.size(), 488);
    return bytes;
}

QByteArray stored(const QByteArray& record, TextField f) {
    const auto n = static_cast<unsigned char>(record[static_cast<qsizetype>(f.offset)]);
    return record.mid(static_cast<qsizetype>(f.offset) + 1, n);
}

}  // namespace

TEST(EdgeText, TenThousandCharactersInEveryFieldAreCutToTheFieldAndPassedWhole) {
    DeskHarness h;
    const QString lotOf = QString(10000, QChar(u'ő'));  // 0xF5 in Windows-1250
    for (const auto& f : kFields) h.form.type(f.input, lotOf);
    const QByteArray record = saveOne(h);
    for (const auto& f : kFields) {
        EXPECT_EQ(static_cast<unsigned char>(record[static_cast<qsizetype>(f.field.offset)]), f.field.capacity());
        EXPECT_EQ(stored(record, f.field), QByteArray(static_cast<qsizetype>(f.field.capacity()), '\xF5'));
    }
    ASSERT_EQ(h.receipt.runs.size(), 1u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(h.receipt.runs[0][static_cast<std::size_t>(i)].value.size(), 10000);
}

TEST(EdgeText, CharactersAreStoredByteForByteOrAsAQuestionMark) {
    const struct {
        QString typed;
        QByteArray bytes;
        QString readBack;  // what a search shows of it again
    } cases[] = {
        {QString::fromUtf8("\x01\t\x1a\x7f"), "\x01\t\x1a\x7f",
         QString::fromUtf8("\x01\t\x1a\x7f")},                                    // control characters stay
        {QStringLiteral("€őűŁ"), "\x80\xF5\xFB\xA3", QStringLiteral("€őűŁ")},     // in the code page
        {QStringLiteral("Жa中b"), "?a?b", QStringLiteral("?a?b")},                // outside it
        {QString::fromUtf8("x\xF0\x9F\x98\x80y"), "x?y", QStringLiteral("x?y")},  // one character, two UTF-16 units
        {QString(QChar(0xD800)) + "z", "?z", QStringLiteral("?z")},               // a lone surrogate
        {QStringLiteral("<b>&amp;</b>{{name}}"), "<b>&amp;</b>{{name}}",          // markup is text
         QStringLiteral("<b>&amp;</b>{{name}}")},
    };
    for (const auto& c : cases) {
        DeskHarness h;
        for (const auto& f : kFields) h.form.type(f.input, c.typed);
        const QByteArray record = saveOne(h);
        for (const auto& f : kFields)
            EXPECT_EQ(stored(record, f.field), c.bytes.left(static_cast<qsizetype>(f.field.capacity())))
                << c.typed.toStdString() << " in field at " << f.field.offset;
        h.dialogs.seen.clear();
        h.dialogs.inputAnswers = {"0"};
        runGuarded(h.dialogs, [&] { h.desk.keresClick(); });
        EXPECT_EQ(h.dialogs.seen, Seen{"input: Keresés / Keresendő sorszám / sorszám"});
        EXPECT_EQ(h.form.text(Input::Editc), c.readBack);
        EXPECT_EQ(h.form.text(Input::Editsku), c.readBack.left(15));
    }
}

TEST(EdgeText, AFaultDescriptionCutInsideALineBreakKeepsTheBytesThatFit) {
    DeskHarness h;
    h.form.type(Input::Editn, "n");
    for (const auto& f : kFields)
        if (f.input != Input::Editn) h.form.type(f.input, "x");
    h.form.type(Input::hiba, QString(254, QChar('a')) + "\nb");  // the memo makes it CR LF
    const QByteArray record = saveOne(h);
    EXPECT_EQ(stored(record, field::hiba), QByteArray(254, 'a') + "\r");
    EXPECT_EQ(h.receipt.runs[0][6].value, QString(254, QChar('a')) + "\r\nb");
}

// The receipt of such a case, painted by the shipped layout and read back
// from the PDF: long texts, lone CR and LF, markup and characters outside the
// case file's code page all come out whole and literal.
TEST(EdgeText, TheReceiptPrintsEveryValueWholeAndLiterally) {
    using namespace tamarek::report;
    using tamarek::report::testing::pdfText;
    const Project project = loadProject(kShippedProject);
    ReportParameters p;
    const QString markup = QStringLiteral("<b>Kovács</b> &amp; {{cim}}");
    QString fault;
    for (int i = 0; i < 1500; ++i) fault += QStringLiteral("szó%1 ").arg(i);  // about 10,000 characters
    p.set("name", markup);
    p.set("cim", "Szeged\x01 Kárász u. 中 😀");
    p.set("telsz", "+36 30 123 4567");
    p.set("ar", "12 990 Ft €");
    p.set("megn", "Kenyérpirító <i>X</i>");
    p.set("sku", "KP-100");
    p.set("hiba", "első sor\rmásodik sor\nharmadik sor\r\n" + fault);
    p.set("vasarlasido", "tavaly");
    p.set("datum", "2026. 12. 22.");
    p.set("sorszam", "42");
    p.set("fogyigeny", "Szervizbe átvétel");
    ReportGenerator generator(project.activeReport(), p);
    const auto pages = generator.allPages();
    ASSERT_GE(pages.size(), 4u);  // the fault description flows on, for both copies
    QTemporaryDir dir;
    const QString pdf = dir.filePath("receipt.pdf");
    writePdf(pages, pdf, "receipt");
    const QString text = pdfText(pdf);
    ASSERT_FALSE(text.isEmpty());
    const QString flat = text.simplified();
    EXPECT_TRUE(flat.contains(markup)) << "markup is printed as it stands, its placeholder not filled";
    EXPECT_TRUE(flat.contains("Kenyérpirító <i>X</i>"));
    for (const char* line : {"első sor", "második sor", "harmadik sor"})
        EXPECT_TRUE(text.contains(QStringLiteral("%1\n").arg(QString::fromUtf8(line))))
            << line << " on a line of its own";
    for (int i : {0, 749, 1499}) EXPECT_TRUE(flat.contains(QStringLiteral("szó%1").arg(i))) << "word " << i;
    EXPECT_TRUE(flat.contains("12 990 Ft €"));
}
