// Case records for tests, built field by field the way the desk saves them,
// and written straight into a case file as an earlier run would have left it.
#pragma once

#include "today.h"

#include "store/case_record.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace tamarek::testing {

struct CaseFields {
    QString name = QStringLiteral("Kovács Dani");
    QString cim = QStringLiteral("Pécs, Fő utca 1.");
    QString telsz = QStringLiteral("0630123456");
    QString ar = QStringLiteral("12990");
    QString sku = QStringLiteral("SKU-1");
    QString megn = QStringLiteral("Vasaló");
    QString hiba = QStringLiteral("Nem melegszik");
    QString vasarlasido = QStringLiteral("2025. 11. 02.");
    QString fogyigeny = QStringLiteral("Csere");
    double datum = kToday;
    std::int32_t sorszam = 0;
};

// The member that holds each text field.
struct TextMember {
    CaseField field;
    QString CaseFields::*member;
};
inline constexpr std::array<TextMember, 9> kTextMembers = {{
    {field::name, &CaseFields::name},
    {field::cim, &CaseFields::cim},
    {field::telsz, &CaseFields::telsz},
    {field::ar, &CaseFields::ar},
    {field::sku, &CaseFields::sku},
    {field::megn, &CaseFields::megn},
    {field::hiba, &CaseFields::hiba},
    {field::vasarlasido, &CaseFields::vasarlasido},
    {field::fogyigeny, &CaseFields::fogyigeny},
}};
static_assert(
    [] {
        std::size_t texts = 0;
        for (const CaseField& f : kCaseFields) {
            if (f.kind != FieldKind::Text) continue;
            ++texts;
            std::size_t members = 0;
            for (const TextMember& t : kTextMembers) members += t.field == f ? 1 : 0;
            if (members != 1) return false;
        }
        return texts == kTextMembers.size();
    }(),
    "one member for every text field");

inline TCaseRecord caseRecord(const CaseFields& c) {
    TCaseRecord r;
    for (const TextMember& t : kTextMembers) r.setText(t.field, c.*t.member);
    r.setDatum(c.datum);
    r.setSorszam(c.sorszam);
    return r;
}

// Writes the records one after the other (replacing the file, or after what
// it holds with `append`), then `tail`: the torn end of a save that did not finish.
inline bool writeCaseFile(const QString& path, const std::vector<TCaseRecord>& records, bool append = false,
                          const QByteArray& tail = {}) {
    QFile f(path);
    if (!f.open(append ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const TCaseRecord& r : records)
        f.write(reinterpret_cast<const char*>(r.bytes().data()), static_cast<qint64>(kRecordSize));
    f.write(tail);
    return f.flush();
}

}  // namespace tamarek::testing
