// Small case files for the command-line tests, built record by record.
#pragma once

#include "store/case_record.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>

namespace tamarek::testing {

// A case as the desk saves it, with plain texts in every field.
inline TCaseRecord makeCase(std::int32_t serial, const QString& name, double datum = 45000.0) {
    TCaseRecord r;
    r.setText(field::name, name);
    r.setText(field::cim, QStringLiteral("Fő utca 1"));
    r.setText(field::telsz, QStringLiteral("06301234567"));
    r.setText(field::ar, QStringLiteral("12990"));
    r.setText(field::sku, QStringLiteral("VAS-20"));
    r.setText(field::megn, QStringLiteral("Gőzölős vasaló"));
    r.setText(field::hiba, QStringLiteral("Nem melegszik"));
    r.setText(field::vasarlasido, QStringLiteral("2023 tavasz"));
    r.setText(field::fogyigeny, QStringLiteral("Csere"));
    r.setDatum(datum);
    r.setSorszam(serial);
    return r;
}

inline void setByte(TCaseRecord& r, std::size_t offset, std::uint8_t value) { r.bytes()[offset] = value; }

// Writes the records one after the other, then `tail` (a torn last save).
inline std::string writeCaseFile(const QTemporaryDir& dir, std::initializer_list<TCaseRecord> records,
                                 const QByteArray& tail = {}, const QString& fileName = QStringLiteral("cases.gar")) {
    const std::string path = dir.filePath(fileName).toStdString();
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    for (const TCaseRecord& r : records)
        f.write(reinterpret_cast<const char*>(r.bytes().data()), static_cast<std::streamsize>(r.bytes().size()));
    f.write(tail.constData(), tail.size());
    return path;
}

}  // namespace tamarek::testing
