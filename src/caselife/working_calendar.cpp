#include "caselife/working_calendar.h"

#include "caselife/data_file.h"
#include "casetext/convert.h"
#include "store/path_text.h"
#include "store/translation.h"

#include <algorithm>
#include <cstdlib>

namespace tamarek::caselife {
namespace {

// The years the table spans: every purchase, claim and warranty end a shop
// may meet. Days outside are worked out when asked.
constexpr int kTableFirstYear = 1990;
constexpr int kTableLastYear = 2100;

// Monday 1 to Sunday 7; day 0, 30 December 1899, was a Saturday.
int weekday(int day) { return ((day + 5) % 7 + 7) % 7 + 1; }

bool contains(const std::vector<int>& sorted, int day) { return std::binary_search(sorted.begin(), sorted.end(), day); }

}  // namespace

int easterSunday(int year) {
    // The anonymous Gregorian algorithm (Meeus, Jones, Butcher).
    const int a = year % 19, b = year / 100, c = year % 100, d = b / 4, e = b % 4;
    const int f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return *dayNumber(year, month, day);
}

bool WorkingCalendar::computeWorkingDay(int day) const {
    if (contains(workingDays_, day)) return true;
    if (contains(restDays_, day)) return false;
    if (weekday(day) >= 6) return false;
    const auto date = civilDate(day);
    if (!date) return false;
    for (const auto& [month, d] : holidays_)
        if (date->month == month && date->day == d) return false;
    const int easter = easterSunday(date->year);
    for (const EasterHoliday& h : easter_)
        if (date->year >= h.fromYear && day == easter + h.offset) return false;
    return true;
}

void WorkingCalendar::fillTable() {
    tableFirst_ = *dayNumber(kTableFirstYear, 1, 1);
    const int end = *dayNumber(kTableLastYear + 1, 1, 1);
    table_.resize(static_cast<std::size_t>(end - tableFirst_));
    for (int day = tableFirst_; day < end; ++day)
        table_[static_cast<std::size_t>(day - tableFirst_)] = computeWorkingDay(day) ? 1 : 0;
}

bool WorkingCalendar::isWorkingDay(int day) const {
    const auto i = static_cast<std::int64_t>(day) - tableFirst_;
    if (i >= 0 && i < static_cast<std::int64_t>(table_.size())) return table_[static_cast<std::size_t>(i)] != 0;
    return computeWorkingDay(day);
}

int WorkingCalendar::workingDaysAfter(int day, int n) const {
    for (int left = n; left > 0;)
        if (isWorkingDay(++day)) --left;
    return day;
}

int WorkingCalendar::workingDayFrom(int day) const {
    while (!isWorkingDay(day)) ++day;
    return day;
}

bool WorkingCalendar::knows(int day) const { return day >= knownFirstDay_ && day < knownEndDay_; }

WorkingCalendar WorkingCalendar::parse(const QByteArray& json, const QString& name) {
    const data::Reader r(name);
    const QJsonObject top = r.document(json);
    WorkingCalendar cal;

    const QJsonObject holidays = r.object(top.value(QLatin1String("holidays")), QStringLiteral("holidays"));
    const QJsonArray dates = r.array(holidays.value(QLatin1String("dates")), QStringLiteral("holidays.dates"));
    for (qsizetype i = 0; i < dates.size(); ++i) {
        const QString place = QStringLiteral("holidays.dates[%1]").arg(i);
        const QString md = r.text(dates[i], place);
        const int month = md.left(2).toInt(), day = md.mid(3).toInt();
        // Checked against a leap year, so that 29 February could be named.
        if (md.size() != 5 || md[2] != QLatin1Char('-') || !dayNumber(2000, month, day))
            r.fail(place, translate("tamarek::caselife", "a day written mm-dd is wanted, not \"%1\"").arg(md));
        cal.holidays_.emplace_back(month, day);
    }
    const QJsonArray easter = r.array(holidays.value(QLatin1String("easter")), QStringLiteral("holidays.easter"));
    for (qsizetype i = 0; i < easter.size(); ++i) {
        const QString place = QStringLiteral("holidays.easter[%1]").arg(i);
        const QJsonObject o = r.object(easter[i], place);
        const QJsonValue offset = o.value(QLatin1String("offset"));
        if (!offset.isDouble() || offset.toDouble() != static_cast<int>(offset.toDouble()) ||
            std::abs(offset.toDouble()) > 100)
            r.fail(place + QLatin1String(".offset"),
                   translate("tamarek::caselife", "the days from Easter Sunday are wanted, as a whole number"));
        const int from = o.contains(QLatin1String("from"))
                             ? static_cast<int>(
                                   r.whole(o.value(QLatin1String("from")), place + QLatin1String(".from"), 1583))
                             : 1583;  // the first Gregorian Easter
        cal.easter_.push_back({static_cast<int>(offset.toDouble()), from});
    }

    cal.knownFrom_ = static_cast<int>(
        r.whole(top.value(QLatin1String("knownFrom")), QStringLiteral("knownFrom"), 1900));
    cal.knownThrough_ = static_cast<int>(
        r.whole(top.value(QLatin1String("knownThrough")), QStringLiteral("knownThrough"), cal.knownFrom_));
    // A year past the table's is a slip of the keyboard, not a decree.
    if (cal.knownFrom_ > kTableLastYear || cal.knownThrough_ > kTableLastYear)
        r.fail(QStringLiteral("knownThrough"),
               translate("tamarek::caselife", "a year up to %1 is wanted").arg(kTableLastYear));
    const QJsonObject years = r.object(top.value(QLatin1String("years")), QStringLiteral("years"));
    for (int year = cal.knownFrom_; year <= cal.knownThrough_; ++year) {
        const QString key = QString::number(year);
        const QString place = QStringLiteral("years.%1").arg(key);
        // Each known year is listed, if only to say that no day moved: a
        // missing year is a decree someone forgot to copy in.
        if (!years.contains(key))
            r.fail(place, translate("tamarek::caselife", "every year from knownFrom to knownThrough is wanted"));
        const QJsonObject y = r.object(years.value(key), place);
        const auto days = [&](const char* list, std::vector<int>& into, bool saturdays) {
            const QString listPlace = place + QLatin1Char('.') + QLatin1String(list);
            const QJsonArray a = r.array(y.value(QLatin1String(list)), listPlace);
            for (qsizetype i = 0; i < a.size(); ++i) {
                const QString dayPlace = listPlace + QStringLiteral("[%1]").arg(i);
                const int day = r.isoDay(a[i], dayPlace);
                if (civilDate(day)->year != year)
                    r.fail(dayPlace, translate("tamarek::caselife", "a day of %1 is wanted").arg(year));
                if (saturdays ? weekday(day) != 6 : weekday(day) > 5)
                    r.fail(dayPlace, saturdays
                                         ? translate("tamarek::caselife", "a working day moved to a Saturday is wanted")
                                         : translate("tamarek::caselife", "a rest day moved to a weekday is wanted"));
                into.push_back(day);
            }
        };
        days("restDays", cal.restDays_, false);
        days("workingDays", cal.workingDays_, true);
    }
    cal.knownFirstDay_ = *dayNumber(cal.knownFrom_, 1, 1);
    cal.knownEndDay_ = *dayNumber(cal.knownThrough_ + 1, 1, 1);
    std::sort(cal.restDays_.begin(), cal.restDays_.end());
    std::sort(cal.workingDays_.begin(), cal.workingDays_.end());
    cal.fillTable();
    return cal;
}

WorkingCalendar WorkingCalendar::load(const std::filesystem::path& file) {
    return parse(data::fileBytes(file), pathText(file.filename()));
}

}  // namespace tamarek::caselife
