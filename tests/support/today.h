// The one "today" of every test: the day the desk proposes for a new case
// and the day the test cases were saved on.
#pragma once

#include <QString>

namespace tamarek::testing {

// 22 December 2026, and as the desk writes it in Hungarian short dates.
inline constexpr int kToday = 46378;
inline const QString kTodayText = QStringLiteral("2026. 12. 22.");

}  // namespace tamarek::testing
