// The surroundings every desk in the tests starts in: a clerk with Hungarian
// short dates on the tests' one "today".
#pragma once

#include "today.h"

#include "casetext/convert.h"
#include "desk/case_desk.h"

#include <QString>

namespace tamarek::testing {

inline const ShortDateFormat kHungarianDates{QStringLiteral("yyyy. MM. dd."), QLatin1Char('.')};

inline DeskEnvironment deskEnvironment(const QString& user) {
    return {user, kHungarianDates, [] { return kToday; }};
}

}  // namespace tamarek::testing
