// The shipped receipt, rendered to PDF and read back with pdftotext: what a
// customer holds in hand must carry every value whole and as typed.
#include "pdf_text.h"
#include "report/page_painter.h"
#include "report/report_generator.h"
#include "report/report_project.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

using namespace tamarek::report;
using namespace tamarek::report::testing;

namespace {

const QString kShipped = QStringLiteral(TAMAREK_SHARE_DIR "/Project1.rav");
const QString kName60 = QStringLiteral("Kovácsné Szentgyörgyi-Hollósy Erzsébet Margit Anna Kálmánné");

// A case as the desk hands it over after a save.
ReportParameters caseParams() {
    ReportParameters p;
    p.set("name", kName60);
    p.set("cim", "6720 Szeged, Kárász utca 12. II. em. 4.");
    p.set("telsz", "+36301234567");
    p.set("ar", "89 990 Ft");
    p.set("megn", "Porszívó ZX-200");
    p.set("sku", "PSZ-200-FK");
    p.set("hiba", "Bekapcsolás után leáll.\r\nA kábel sérült.\r\nA tartály repedt.");
    p.set("vasarlasido", "2024.03.15.");
    p.set("datum", "2024.05.02.");
    p.set("sorszam", "1042");
    p.set("fogyigeny", "Szervizbe átvétel");
    return p;
}

struct Rendered {
    QString text;  // whole document
    int pages = 0;
    QString path;
};

class ReceiptRender : public ::testing::Test {
protected:
    // TAMAREK_KEEP_RENDER=1 keeps the PDFs for a look at the receipt.
    void SetUp() override { dir_.setAutoRemove(qEnvironmentVariableIsEmpty("TAMAREK_KEEP_RENDER")); }
    void TearDown() override {
        if (!dir_.autoRemove()) std::printf("rendered in %s\n", qPrintable(dir_.path()));
    }
    Rendered render(const ReportParameters& params) {
        const Project project = loadProject(kShipped);
        ReportGenerator gen(project.activeReport(), params);
        Rendered r;
        r.path = dir_.filePath(QStringLiteral("receipt-%1.pdf").arg(++rendered_));
        writePdf(gen.allPages(), r.path, "receipt");
        r.text = pdfText(r.path);
        r.pages = pdfPageCount(r.path);
        return r;
    }
    QTemporaryDir dir_;
    int rendered_ = 0;
};

TEST_F(ReceiptRender, EveryParameterAppearsWholeOnBothCopies) {
    const Rendered r = render(caseParams());
    ASSERT_FALSE(r.text.isNull()) << "pdftotext failed";
    ASSERT_EQ(r.pages, 2);
    const ReportParameters p = caseParams();
    for (int page = 1; page <= 2; ++page) {
        const QString text = words(pdfText(r.path, page, page));
        for (const char* name :
             {"name", "cim", "telsz", "ar", "megn", "sku", "vasarlasido", "datum", "sorszam", "fogyigeny"})
            EXPECT_TRUE(text.contains(p.value(name))) << name << " missing on page " << page;
        // The fault's lines stay lines of their own.
        for (const char* line : {"Bekapcsolás után leáll.", "A kábel sérült.", "A tartály repedt."})
            EXPECT_TRUE(text.contains(line)) << line;
        EXPECT_TRUE(text.contains("Ügyszám"));
        EXPECT_TRUE(text.contains("aláírása"));
    }
    EXPECT_TRUE(words(pdfText(r.path, 1, 1)).contains("Ügyfél példánya"));
    EXPECT_TRUE(words(pdfText(r.path, 2, 2)).contains("Üzlet példánya"));
    EXPECT_FALSE(words(pdfText(r.path, 1, 1)).contains("Üzlet példánya"));
}

TEST_F(ReceiptRender, MarkupAndPlaceholdersInValuesPrintAsTyped) {
    ReportParameters p = caseParams();
    p.set("name", "<b>&\"Kiss</b> {{sorszam}}");
    p.set("megn", "A&B <i>x</i> {{");
    const QString text = words(render(p).text);
    EXPECT_TRUE(text.contains("<b>&\"Kiss</b> {{sorszam}}")) << text.toStdString();
    EXPECT_TRUE(text.contains("A&B <i>x</i> {{"));
}

TEST_F(ReceiptRender, RemovedParameterPrintsNothing) {
    ReportParameters p = caseParams();
    p.set("sku", "");
    p.set("datum", "");
    const Rendered r = render(p);
    ASSERT_EQ(r.pages, 2);
    const QString text = words(r.text);
    EXPECT_FALSE(text.contains("PSZ-200-FK"));
    EXPECT_FALSE(text.contains("2024.05.02."));
    EXPECT_FALSE(text.contains("{{"));
    EXPECT_TRUE(text.contains("Cikkszám (SKU):"));  // the label stays
}

TEST_F(ReceiptRender, LongFaultGoesOnToFurtherPagesWithTheCaseRepeated) {
    ReportParameters p = caseParams();
    QStringList sentences;
    for (int i = 1; i <= 60; ++i)
        sentences << QStringLiteral("%1. megfigyelés: a készülék a %1. percben zörögni kezd és kikapcsol.").arg(i);
    p.set("hiba", sentences.join("\r\n"));
    const Rendered r = render(p);
    ASSERT_GE(r.pages, 4);  // at least two pages for each copy
    ASSERT_EQ(r.pages % 2, 0);
    const int perCopy = r.pages / 2;

    // The fault reads whole and in order within each copy.
    for (int copy = 0; copy < 2; ++copy) {
        const QString text = words(pdfText(r.path, copy * perCopy + 1, (copy + 1) * perCopy));
        qsizetype at = 0;
        for (const QString& s : sentences) {
            const qsizetype found = text.indexOf(s, at);
            ASSERT_GE(found, 0) << "copy " << copy << " lost: " << s.toStdString();
            at = found + s.size();
        }
    }
    // A continuation page names the case it belongs to and its place.
    const QString second = words(pdfText(r.path, 2, 2));
    EXPECT_TRUE(second.contains("folytatás"));
    EXPECT_TRUE(second.contains("1042"));
    EXPECT_TRUE(second.contains(kName60));
    EXPECT_TRUE(second.contains(QStringLiteral("Ügyfél példánya · 2/%1. oldal").arg(perCopy)));
    EXPECT_TRUE(words(pdfText(r.path, perCopy + 2, perCopy + 2)).contains("Üzlet példánya"));
}

TEST_F(ReceiptRender, OverlongValueIsNeverCut) {
    ReportParameters p = caseParams();
    // No spaces to break at, far wider than the phone number's box.
    const QString phone = QStringLiteral("+36-30-123-4567-mellék-8901-vagy-+36-1-555-0000-munkaidőben");
    p.set("telsz", phone);
    p.set("cim", QString("Nagyon hosszú utcanév ").repeated(8).trimmed());
    const QString text = render(p).text;
    // pdftotext may break a wrapped word: compare without white space.
    QString packed = text;
    packed.remove(QRegularExpression("\\s"));
    EXPECT_TRUE(packed.contains(QString(phone).remove(' ')));
    EXPECT_TRUE(packed.contains(QString("Nagyon hosszú utcanév ").repeated(8).remove(' ')));
}

}  // namespace
