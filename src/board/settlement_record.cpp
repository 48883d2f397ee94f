#include "board/settlement_record.h"

#include "board/board_text.h"
#include "casetext/convert.h"
#include "casetext/purchase_text.h"
#include "report/preview_window.h"
#include "report/report_generator.h"
#include "report/report_project.h"
#include "report/status_window.h"

namespace tamarek::board {

using caselife::EntryKind;

const report::PreviewWords kRecordWords{QStringLiteral("Jegyzőkönyv – nyomtatási kép"),
                                        QStringLiteral("Jegyzőkönyv nyomtatása"), QStringLiteral("A jegyzőkönyv")};

QString priceText(std::int64_t forints) {
    QString digits = QString::number(forints < 0 ? -forints : forints);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(' '));
    return (forints < 0 ? QStringLiteral("-") : QString()) + digits + QStringLiteral(" Ft");
}

report::ReportParameters settlementParameters(const TCaseRecord& record, const CaseHistory& history, int today) {
    report::ReportParameters p;
    // The receipt's own parameters, as the desk sets them.
    for (const CaseField& f : kCaseFields) {
        if (f.kind == FieldKind::Text) p.set(fieldName(f), record.text(f));
    }
    const std::optional<int> received = storedDay(record.datum());
    p.set(QStringLiteral("datum"), received ? dayText(*received) : QString());
    p.set(QStringLiteral("sorszam"), QString::number(record.sorszam()));
    // A price that reads as a sum is printed as one; any other as typed.
    if (const std::optional<std::int64_t> price = readPrice(record.view()))
        p.set(QStringLiteral("ar"), priceText(*price));

    QStringList steps;
    if (received) steps << QStringLiteral("%1  A hiba bejelentése, a termék átvétele").arg(dayText(*received));
    for (const HistoryEntry& e : history.entries) {
        if (e.voidedBy || e.kind == EntryKind::Correction || e.kind == EntryKind::Note) continue;
        steps << QStringLiteral("%1  %2: %3").arg(dayText(e.day), kindText(e.kind), e.details());
    }
    p.set(QStringLiteral("lepesek"), steps.join(QLatin1Char('\n')));

    if (const HistoryEntry* close = history.closing()) {
        p.set(QStringLiteral("rendezes"), settlementText(static_cast<caselife::Settlement>(close->detail)));
        p.set(QStringLiteral("indoklas"), close->first);
        p.set(QStringLiteral("lezarva"), dayText(close->day));
    } else {
        p.set(QStringLiteral("rendezes"), QStringLiteral("Az ügy még nincs lezárva."));
        p.set(QStringLiteral("indoklas"), QString());
        p.set(QStringLiteral("lezarva"), QString());
    }
    p.set(QStringLiteral("kelt"), dayText(today));
    return p;
}

std::vector<report::RenderedPage> settlementPages(const report::ReportParameters& params, const QString& layoutFile) {
    const report::Project project = report::loadProject(layoutFile);
    const report::ReportGenerator generator(project.activeReport(), params);
    return generator.allPages();
}

void showSettlementRecord(const report::ReportParameters& params, QWidget* parent) {
    const report::Project project = report::loadProject(kSettlementFileName);
    const report::Report& active = project.activeReport();
    const report::ReportGenerator generator(active, params);
    std::vector<report::RenderedPage> pages;
    {
        report::StatusWindow status(parent, {});
        status.setWindowTitle(QStringLiteral("Jegyzőkönyv készítése"));
        if (!status.generate(generator, pages)) return;
    }
    report::PreviewWindow preview(std::move(pages),
                                  active.name + QLatin1Char(' ') + params.value(QStringLiteral("sorszam")), parent, {},
                                  kRecordWords);
    preview.showModal();
}

}  // namespace tamarek::board
