// The columns in which the tools hand a case to a spreadsheet, in their
// order: the CSV of tamarek-cases and its workbook both take them from here,
// so the two never disagree on a name or a place.
#pragma once

#include "store/case_record.h"

#include <array>
#include <string_view>

namespace tamarek {

struct CaseColumn {
    enum class Kind { Serial, Date, Text };
    std::string_view name;  // the report parameter's name
    Kind kind;
    TextField text{};  // for Kind::Text
};

inline constexpr std::array<CaseColumn, 11> kCaseColumns = {{
    {"sorszam", CaseColumn::Kind::Serial},
    {"datum", CaseColumn::Kind::Date},
    {"name", CaseColumn::Kind::Text, field::name},
    {"cim", CaseColumn::Kind::Text, field::cim},
    {"telsz", CaseColumn::Kind::Text, field::telsz},
    {"megn", CaseColumn::Kind::Text, field::megn},
    {"ar", CaseColumn::Kind::Text, field::ar},
    {"sku", CaseColumn::Kind::Text, field::sku},
    {"vasarlasido", CaseColumn::Kind::Text, field::vasarlasido},
    {"fogyigeny", CaseColumn::Kind::Text, field::fogyigeny},
    {"hiba", CaseColumn::Kind::Text, field::hiba},
}};

}  // namespace tamarek
