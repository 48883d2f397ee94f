// The summary the sync keeps beside a desk's rows (case_summary and
// case_counts), as it is and as case_state gives it when counted afresh:
// after any commit the two are the same text.
#pragma once

#include "central_test_db.h"

#include <string>

namespace tamarek::testing {

inline std::string textOf(TestDatabase& central, const char* sql, const std::string& desk) {
    const auto r = central.db().exec(sql, {{desk}});
    return r.isNull(0, 0) ? std::string() : std::string(r.text(0, 0));
}

// Each case's facts and the desk's counts, as stored.
inline std::string storedSummary(TestDatabase& central, const std::string& desk) {
    return textOf(
        central,
        "SELECT coalesce((SELECT string_agg(concat_ws(' ', position, state, claim, next_due, datum, closed_on),"
        "  E'\\n' ORDER BY position) FROM case_summary WHERE desk = $1), '') || E'\\n--\\n' ||"
        " coalesce((SELECT string_agg(concat_ws(' ', measure, state, claim, day, days, n), E'\\n'"
        "  ORDER BY measure, state, claim, day, days) FROM case_counts WHERE desk = $1), '')",
        desk);
}

// The same, worked out from case_state.
inline std::string recountedSummary(TestDatabase& central, const std::string& desk) {
    return textOf(
        central,
        "WITH s AS (SELECT * FROM case_state WHERE desk = $1),"
        " facts AS ("
        "  SELECT 'state' AS measure, state, fogyigeny AS claim, NULL::date AS day, NULL::integer AS days FROM s"
        "  UNION ALL SELECT 'with deadline', NULL, NULL, NULL, NULL FROM s WHERE next_due IS NOT NULL"
        "  UNION ALL SELECT 'due', NULL, NULL, next_due, NULL FROM s WHERE next_due IS NOT NULL"
        "  UNION ALL SELECT 'due by kind', state, fogyigeny, next_due, NULL FROM s WHERE next_due IS NOT NULL"
        "  UNION ALL SELECT 'closed on', NULL, NULL, closed_on, NULL FROM s WHERE state = 'closed'"
        "  UNION ALL SELECT 'days to close', NULL, NULL, NULL, days_open FROM s"
        "   WHERE state = 'closed' AND days_open IS NOT NULL"
        "  UNION ALL SELECT 'claims', NULL, fogyigeny, date_trunc('month', datum)::date, NULL FROM s"
        "   WHERE datum IS NOT NULL),"
        " counts AS (SELECT measure, state, claim, day, days, count(*) AS n FROM facts"
        "  GROUP BY measure, state, claim, day, days)"
        " SELECT coalesce((SELECT string_agg(concat_ws(' ', position, state, fogyigeny, next_due, datum,"
        "  closed_on), E'\\n' ORDER BY position) FROM s), '') || E'\\n--\\n' ||"
        " coalesce((SELECT string_agg(concat_ws(' ', measure, state, claim, day, days, n), E'\\n'"
        "  ORDER BY measure, state, claim, day, days) FROM counts), '')",
        desk);
}

}  // namespace tamarek::testing
