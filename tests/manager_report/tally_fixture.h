// Cases for the manager's report tests: a record from a few fields, and a
// tally of records as the report's one pass would make it.
#pragma once

#include "case_records.h"
#include "casetext/convert.h"
#include "manager_report/case_tally.h"

#include <vector>

namespace tamarek::manager::testing {

inline double day(int year, int month, int dayOfMonth) { return *dayNumber(year, month, dayOfMonth); }

struct Case {
    std::int32_t serial;
    QString phone;
    QString sku;
    QString designation;
    QString claim;
    double datum;
};

inline TCaseRecord record(const Case& c) {
    return tamarek::testing::caseRecord({.telsz = c.phone,
                                         .sku = c.sku,
                                         .megn = c.designation,
                                         .fogyigeny = c.claim,
                                         .datum = c.datum,
                                         .sorszam = c.serial});
}

inline void addAll(CaseTally& tally, const std::vector<TCaseRecord>& records) {
    for (const TCaseRecord& r : records) tally.add(r.view());
}

inline void addAll(CaseTally& tally, const std::vector<Case>& cases) {
    for (const Case& c : cases) tally.add(record(c).view());
}

}  // namespace tamarek::manager::testing
