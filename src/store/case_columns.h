// The columns in which the tools hand a case to a spreadsheet, in the order
// the shop's spreadsheets expect them; the fault description comes last, as
// the one that may run over several lines. The CSV of tamarek-cases and its
// workbook both take them from here, so the two never disagree.
#pragma once

#include "store/case_record.h"

#include <array>

namespace tamarek {

inline constexpr std::array<CaseField, 11> kCaseColumns = {
    field::sorszam, field::datum, field::name,        field::cim,       field::telsz, field::megn,
    field::ar,      field::sku,   field::vasarlasido, field::fogyigeny, field::hiba,
};
static_assert(coversEveryField(kCaseColumns));

}  // namespace tamarek
