#include "casetext/convert.h"

#include "store/errors.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace tamarek {
namespace {

using namespace std::chrono;

constexpr sys_days kDayZero = sys_days(year{1899} / December / 30);

[[noreturn]] void badInteger(const QString& text) {
    throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

[[noreturn]] void badDate(const QString& text) {
    throw ConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

bool isDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// A small cursor over the typed date.
struct DateScanner {
    const QString& s;
    qsizetype pos = 0;

    void skipBlanks() {
        while (pos < s.size() && s[pos] == QLatin1Char(' ')) ++pos;
    }
    // A number of 1 to 4 digits after optional blanks.
    bool number(int& value, int& digits) {
        skipBlanks();
        const qsizetype start = pos;
        value = 0;
        while (pos < s.size() && isDigit(s[pos])) {
            if (pos - start == 4) return false;
            value = value * 10 + (s[pos].unicode() - u'0');
            ++pos;
        }
        digits = static_cast<int>(pos - start);
        return digits > 0;
    }
    bool separator(QChar sep) {
        skipBlanks();
        if (pos < s.size() && s[pos] == sep) {
            ++pos;
            return true;
        }
        return false;
    }
    bool atEnd() {
        skipBlanks();
        return pos == s.size();
    }
};

}  // namespace

std::int32_t strToInt(const QString& text) {
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' ')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    bool hex = false;
    if (i < text.size() &&
        (text[i] == QLatin1Char('$') || text[i] == QLatin1Char('x') || text[i] == QLatin1Char('X'))) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == QLatin1Char('0') &&
               (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }
    if (i == text.size()) badInteger(text);

    if (hex) {
        std::uint32_t value = 0;
        int significant = 0;
        for (; i < text.size(); ++i) {
            const int d = hexDigit(text[i]);
            if (d < 0) badInteger(text);
            if (significant > 0 || d != 0) ++significant;
            if (significant > 8) badInteger(text);
            value = (value << 4) | static_cast<std::uint32_t>(d);
        }
        const auto pattern = static_cast<std::int32_t>(value);
        // Negating the most negative pattern wraps, as 32-bit arithmetic does.
        return negative ? static_cast<std::int32_t>(0u - value) : pattern;
    }

    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i])) badInteger(text);
        value = value * 10 + (text[i].unicode() - u'0');
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) badInteger(text);
    }
    if (negative) value = -value;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        badInteger(text);
    return static_cast<std::int32_t>(value);
}

DateOrder ShortDateFormat::order() const {
    for (QChar c : pattern) {
        switch (c.toUpper().unicode()) {
        case u'M': return DateOrder::MDY;
        case u'D': return DateOrder::DMY;
        case u'Y': return DateOrder::YMD;
        default: break;
        }
    }
    return DateOrder::MDY;
}

std::optional<int> dayNumber(int y, int m, int d) {
    if (y < 1 || y > 9999) return std::nullopt;
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    if (m < 1 || m > 12 || d < 1 || !ymd.ok()) return std::nullopt;
    return static_cast<int>((sys_days(ymd) - kDayZero).count());
}

std::optional<int> storedDay(double days) {
    // Years 1 to 9999 span day numbers -693593 to 2958465.
    if (!std::isfinite(days) || days <= -693594.0 || days >= 2958466.0) return std::nullopt;
    return static_cast<int>(std::trunc(days));
}

std::optional<CivilDate> civilDate(double days) {
    const std::optional<int> whole = storedDay(days);
    if (!whole) return std::nullopt;
    const year_month_day ymd{kDayZero + std::chrono::days{*whole}};
    const int y = static_cast<int>(ymd.year());
    if (y < 1 || y > 9999) return std::nullopt;
    return CivilDate{y, static_cast<int>(static_cast<unsigned>(ymd.month())),
                     static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

QString formatDate(double days, const ShortDateFormat& format) {
    const auto date = civilDate(days);
    if (!date) throw ConvertError(QStringLiteral("Invalid date value"));
    QString out;
    const QString& p = format.pattern;
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p[i];
        const char16_t lower = c.toLower().unicode();
        if (lower == u'd' || lower == u'm' || lower == u'y') {
            qsizetype run = 1;
            while (i + run < p.size() && p[i + run].toLower() == c.toLower()) ++run;
            if (lower == u'd') {
                out += QString::number(date->day).rightJustified(run >= 2 ? 2 : 1, QLatin1Char('0'));
            } else if (lower == u'm') {
                out += QString::number(date->month).rightJustified(run >= 2 ? 2 : 1, QLatin1Char('0'));
            } else if (run <= 2) {
                out += QString::number(date->year % 100).rightJustified(2, QLatin1Char('0'));
            } else {
                out += QString::number(date->year).rightJustified(4, QLatin1Char('0'));
            }
            i += run;
        } else {
            out += c == QLatin1Char('/') ? format.separator : c;
            ++i;
        }
    }
    return out;
}

QString isoDate(double days) {
    const auto date = civilDate(days);
    if (!date) return {};
    return QStringLiteral("%1-%2-%3")
        .arg(date->year, 4, 10, QLatin1Char('0'))
        .arg(date->month, 2, 10, QLatin1Char('0'))
        .arg(date->day, 2, 10, QLatin1Char('0'));
}

namespace {

// Where the month, the day and the year stand among the numbers typed.
struct DatePlaces {
    int month, day, year;
};

DatePlaces datePlaces(DateOrder order) {
    switch (order) {
    case DateOrder::MDY: return {0, 1, 2};
    case DateOrder::DMY: return {1, 0, 2};
    case DateOrder::YMD: return {1, 2, 0};
    }
    return {0, 1, 2};
}

}  // namespace

double parseDate(const QString& text, const ShortDateFormat& format, int currentYear) {
    DateScanner scan{text};
    int n[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int count = 0;
    if (!scan.number(n[0], digits[0]) || !scan.separator(format.separator) || !scan.number(n[1], digits[1]))
        badDate(text);
    count = 2;
    if (scan.separator(format.separator)) {
        const qsizetype before = scan.pos;
        if (scan.number(n[2], digits[2])) {
            count = 3;
            scan.separator(format.separator);  // one trailing separator
        } else {
            scan.pos = before;  // that separator was the trailing one
        }
    }
    if (!scan.atEnd()) badDate(text);

    // Two numbers are a month and a day, day first only in a day-first
    // format; three are in the format's order.
    const DateOrder order = count == 3                         ? format.order()
                            : format.order() == DateOrder::DMY ? DateOrder::DMY
                                                               : DateOrder::MDY;
    const DatePlaces at = datePlaces(order);
    const int m = n[at.month];
    const int d = n[at.day];
    int y = currentYear;
    if (count == 3) {
        y = n[at.year];
        if (digits[at.year] <= 2) {
            const int base = currentYear - 50;
            y += base / 100 * 100;
            if (y < base) y += 100;
        }
    }
    const auto day = dayNumber(y, m, d);
    if (!day) badDate(text);
    return static_cast<double>(*day);
}

}  // namespace tamarek
