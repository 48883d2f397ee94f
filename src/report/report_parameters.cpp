#include "report/report_parameters.h"

#include <algorithm>

namespace tamarek::report {

void ReportParameters::set(const QString& name, const QString& value) {
    auto it = std::find_if(values_.begin(), values_.end(), [&](const auto& p) { return p.first == name; });
    if (value.isEmpty()) {
        if (it != values_.end()) values_.erase(it);
    } else if (it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace_back(name, value);
    }
}

QString ReportParameters::value(const QString& name) const {
    for (const auto& [n, v] : values_)
        if (n == name) return v;
    return QString();
}

bool ReportParameters::contains(const QString& name) const {
    return std::any_of(values_.begin(), values_.end(), [&](const auto& p) { return p.first == name; });
}

QString expandPlaceholders(const QString& text, const std::function<QString(const QString&)>& lookup) {
    QString out;
    out.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(QLatin1String("{{"), i);
        if (open < 0) break;
        const qsizetype close = text.indexOf(QLatin1String("}}"), open + 2);
        if (close < 0) break;
        out += QStringView(text).mid(i, open - i);
        out += lookup(text.mid(open + 2, close - open - 2).trimmed());
        i = close + 2;
    }
    out += QStringView(text).mid(i);
    return out;
}

}  // namespace tamarek::report
