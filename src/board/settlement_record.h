// The settlement record ("Jegyzőkönyv") of a case: one page through the
// receipt's engine, laid out by the shop's Jegyzokonyv.rav in the working
// folder (the launcher copies the shipped one in), with the receipt's
// parameters of the case and the settlement's own:
//   rendezes   the settlement, or that the claim is still open
//   indoklas   the reason written at the close (why it was rejected, or why
//              the settlement is not what the customer asked for)
//   lepesek    the dates of each step, a line each
//   lezarva    the day the case was closed
//   kelt       the day the record is made
#pragma once

#include "board/case_history.h"
#include "report/preview_window.h"
#include "report/rendered_page.h"
#include "report/report_parameters.h"
#include "report/report_project.h"
#include "store/case_record.h"

#include <QString>

#include <vector>

class QWidget;

namespace tamarek::board {

using report::kSettlementFileName;

// The record's preview and output windows name it in Hungarian.
extern const report::PreviewWords kRecordWords;
// A sum as the record prints it: "129 990 Ft".
QString priceText(std::int64_t forints);

report::ReportParameters settlementParameters(const TCaseRecord& record, const CaseHistory& history, int today);

// The pages of the record; throws Error when the layout cannot be read.
std::vector<report::RenderedPage> settlementPages(const report::ReportParameters& params,
                                                  const QString& layoutFile = kSettlementFileName);

// Generates the record under the status window and shows it in the
// preview, where the clerk prints it or saves it as PDF.
void showSettlementRecord(const report::ReportParameters& params, QWidget* parent);

}  // namespace tamarek::board
