#include "cli/record_check.h"

#include "casetext/convert.h"
#include "store/translation.h"

#include <charconv>
#include <cmath>

namespace tamarek::cli {
namespace {

// The shortest text that reads back as the same double, so the clerk's
// tools and this report agree on the value ("45000.25", "1e+300", "nan").
QString shortest(double v) {
    if (std::isnan(v)) return QStringLiteral("nan");
    if (std::isinf(v)) return v > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, static_cast<qsizetype>(r.ptr - buf));
}

}  // namespace

QStringList recordFindings(const RecordView& record) {
    QStringList found;
    for (const CaseField& f : kCaseFields) {
        if (f.kind == FieldKind::Text && record.lengthByte(f) > f.capacity())
            found << translate("tamarek-cases", "%1: length byte %2 is beyond the field's capacity of %3")
                         .arg(fieldName(f), QString::number(record.lengthByte(f)), QString::number(f.capacity()));
    }
    // A claim whose length byte is already reported is no claim at all;
    // saying so twice would only repeat the bytes of the filler.
    if (record.lengthByte(field::fogyigeny) <= field::fogyigeny.capacity() && !storedClaim(record))
        found << translate("tamarek-cases", "fogyigeny: \"%1\" is none of the three claims")
                     .arg(record.text(field::fogyigeny));

    const double datum = record.datum();
    if (!std::isfinite(datum)) {
        found << translate("tamarek-cases", "datum: %1 is not a finite number").arg(shortest(datum));
    } else {
        if (!civilDate(datum))
            found << translate("tamarek-cases", "datum: %1 is outside years 1 to 9999").arg(shortest(datum));
        if (datum != std::trunc(datum))
            found << translate("tamarek-cases", "datum: %1 has a time of day").arg(shortest(datum));
    }
    return found;
}

}  // namespace tamarek::cli
