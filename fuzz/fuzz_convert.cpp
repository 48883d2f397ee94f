// The serial-number and date conversions on arbitrary text. A text either
// converts or fails with the clerk's message naming it; what converts writes
// back and reads again as the same value.
//
// Input: one byte picking the short date format, two bytes of the current
// year, eight bytes of a day number (a double), then the text as UTF-8.
#include "casetext/convert.h"
#include "store/errors.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace tamarek;

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

const ShortDateFormat kFormats[] = {
    {QStringLiteral("yyyy. MM. dd."), QLatin1Char('.')}, {QStringLiteral("dd.MM.yyyy"), QLatin1Char('.')},
    {QStringLiteral("M/d/yyyy"), QLatin1Char('/')},      {QStringLiteral("MM/dd/yy"), QLatin1Char('/')},
    {QStringLiteral("yyyy-MM-dd"), QLatin1Char('-')},    {QStringLiteral("d-M-yy"), QLatin1Char('-')},
};

bool twoDigitYear(const ShortDateFormat& f) { return !f.pattern.contains(QStringLiteral("yyy")); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 11) return 0;
    const ShortDateFormat& format = kFormats[data[0] % std::size(kFormats)];
    const int currentYear = 1 + (data[1] | (data[2] << 8)) % 9999;
    double days;
    std::memcpy(&days, data + 3, sizeof days);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data) + 11, static_cast<qsizetype>(size - 11));

    try {
        const std::int32_t v = strToInt(text);
        require(strToInt(QString::number(v)) == v);
        const QString plain = text.trimmed();
        bool ok = false;
        const qlonglong direct = plain.toLongLong(&ok, 10);
        if (ok) require(direct == v);
    } catch (const ConvertError& e) {
        require(e.text() == QStringLiteral("'%1' is not a valid integer value").arg(text));
    }

    try {
        const double d = parseDate(text, format, currentYear);
        require(d == std::trunc(d));
        const QString shown = formatDate(d, format);
        // A two-digit year writes back only inside the century window.
        const auto parsed = civilDate(d);
        require(parsed.has_value());
        if (!twoDigitYear(format) || (parsed->year >= currentYear - 50 && parsed->year <= currentYear + 49))
            require(parseDate(shown, format, currentYear) == d);
    } catch (const ConvertError& e) {
        require(e.text() == QStringLiteral("'%1' is not a valid date").arg(text));
    }

    // Any day number either is a date of years 1 to 9999 or refuses to be written.
    const auto date = civilDate(days);
    try {
        const QString shown = formatDate(days, format);
        require(date.has_value());
        const bool inWindow = date->year >= currentYear - 50 && date->year <= currentYear + 49;
        if (!twoDigitYear(format) || inWindow) require(parseDate(shown, format, currentYear) == std::trunc(days));
        require(!isoDate(days).isEmpty());
    } catch (const ConvertError& e) {
        require(!date.has_value());
        require(e.text() == QStringLiteral("Invalid date value"));
        require(isoDate(days).isEmpty());
    }
    return 0;
}
