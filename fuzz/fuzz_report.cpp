// A report project file from arbitrary bytes, as a shop's hand-edited
// "Project1.rav" might be: it loads or fails with "Invalid Project Format"
// and the problems found, each placed in the text; what loads lays out a
// receipt and paints every page into a PDF.
#include "report/page_painter.h"
#include "report/report_generator.h"
#include "report/report_parameters.h"
#include "report/report_project.h"
#include "store/errors.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPdfWriter>

#include <cstdint>
#include <cstdlib>
#include <numeric>

using namespace tamarek;
using namespace tamarek::report;

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

// A case with every value at its edge: a long name, markup, lone CR and LF,
// characters the case file cannot hold, and a fault description that fills
// its field.
ReportParameters edgeCase() {
    ReportParameters p;
    p.set("name", QString(60, QChar(u'Á')) + "<b>&amp;</b>");
    p.set("cim", "6720 Szeged, Kárász u. 12.\t\x01\x7f");
    p.set("telsz", "+36 (30) 123-4567 ☎");
    p.set("ar", "89 990 Ft €");
    p.set("megn", "Porszívó {{name}} {{");
    p.set("sku", "PSZ-200");
    p.set("hiba", QString("első sor\rmásodik\nharmadik\r\n").repeated(12) + QString(300, QChar(u'w')));
    p.set("vasarlasido", "tavaly 😀");
    p.set("datum", "2024. 05. 02.");
    p.set("sorszam", "-2147483648");
    p.set("fogyigeny", "Szervizbe átvétel");
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: the fonts' caches outlive any static destructor order.
    static auto* app = new QGuiApplication(*argc, *argv);
    (void)app;
    for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf"})
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/") + QLatin1String(face));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Project project;
    try {
        project = parseProject(bytes);
    } catch (const ProjectFormatError& e) {
        // The desk's text, and at least one reason a shop can act on, placed
        // inside the text (the end of it counts: a brace never closed).
        require(e.text() == kInvalidProjectText);
        require(!e.problems().empty());
        const int lines = static_cast<int>(bytes.count('\n')) + 1;
        for (const LayoutProblem& p : e.problems())
            require(!p.message.isEmpty() && p.line >= 1 && p.line <= lines && p.column >= 1);
        return 0;
    }
    require(!project.reports.empty());
    static const ReportParameters params = edgeCase();
    const ReportGenerator generator(project.activeReport(), params);
    require(generator.pageCount() >= 1);
    const std::vector<RenderedPage> pages = generator.allPages();
    require(static_cast<int>(pages.size()) == generator.pageCount());

    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    std::vector<int> all(pages.size());
    std::iota(all.begin(), all.end(), 0);
    require(paintPages(writer, pages, all));
    return 0;
}
