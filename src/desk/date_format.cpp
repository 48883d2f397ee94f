#include "desk/platform_locale.h"

#include <QDate>

namespace tamarek {

ShortDateFormat shortDateFormatFromStrftime(const QString& f) {
    QString pattern;
    QChar separator;
    bool day = false, month = false, year = false, ok = true;
    auto field = [&](bool& seen, const char* text) {
        if (seen) ok = false;
        seen = true;
        pattern += QLatin1String(text);
    };
    auto literal = [&](QChar c) {
        if (c != QLatin1Char(' ')) {
            if (c.isLetterOrNumber() || (!separator.isNull() && c != separator)) ok = false;
            separator = c;
        }
        pattern += c;
    };
    for (qsizetype i = 0; i < f.size() && ok; ++i) {
        if (f[i] != QLatin1Char('%')) {
            literal(f[i]);
            continue;
        }
        if (++i == f.size()) {
            ok = false;
            break;
        }
        QChar conversion = f[i];
        // Glibc's flags ("%-d", "%Ey") only change padding or era.
        bool unpadded = false;
        while ((conversion == QLatin1Char('-') || conversion == QLatin1Char('_') || conversion == QLatin1Char('0') ||
                conversion == QLatin1Char('E') || conversion == QLatin1Char('O')) &&
               i + 1 < f.size()) {
            unpadded = unpadded || conversion == QLatin1Char('-');
            conversion = f[++i];
        }
        switch (conversion.unicode()) {
        case u'd': field(day, unpadded ? "d" : "dd"); break;
        case u'e': field(day, "d"); break;
        case u'm': field(month, unpadded ? "M" : "MM"); break;
        case u'y': field(year, "yy"); break;
        case u'Y': field(year, "yyyy"); break;
        case u'D':
            field(month, "MM");
            literal(QLatin1Char('/'));
            field(day, "dd");
            literal(QLatin1Char('/'));
            field(year, "yy");
            break;
        case u'F':
            field(year, "yyyy");
            literal(QLatin1Char('-'));
            field(month, "MM");
            literal(QLatin1Char('-'));
            field(day, "dd");
            break;
        default: ok = false; break;
        }
    }
    if (!ok || !day || !month || !year || separator.isNull()) return ShortDateFormat::iso();
    return {pattern, separator};
}

}  // namespace tamarek

namespace tamarek::platform {

// The local calendar date is the same question on every system; Qt answers it.
int today() {
    const QDate d = QDate::currentDate();
    return *dayNumber(d.year(), d.month(), d.day());
}

}  // namespace tamarek::platform
