// Small case files for the command-line tests, built record by record.
#pragma once

#include "case_records.h"

#include "store/case_record.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <initializer_list>
#include <string>

namespace tamarek::testing {

// A case as the desk saves it, with plain texts in every field.
inline TCaseRecord makeCase(std::int32_t serial, const QString& name, double datum = 45000.0) {
    return caseRecord({.name = name,
                       .cim = QStringLiteral("Fő utca 1"),
                       .telsz = QStringLiteral("06301234567"),
                       .ar = QStringLiteral("12990"),
                       .sku = QStringLiteral("VAS-20"),
                       .megn = QStringLiteral("Gőzölős vasaló"),
                       .hiba = QStringLiteral("Nem melegszik"),
                       .vasarlasido = QStringLiteral("2023 tavasz"),
                       .fogyigeny = QStringLiteral("Csere"),
                       .datum = datum,
                       .sorszam = serial});
}

inline void setByte(TCaseRecord& r, std::size_t offset, std::uint8_t value) { r.bytes()[offset] = value; }

// Writes the records one after the other, then `tail` (a torn last save).
inline std::string writeCaseFile(const QTemporaryDir& dir, std::initializer_list<TCaseRecord> records,
                                 const QByteArray& tail = {}, const QString& fileName = QStringLiteral("cases.gar")) {
    const QString path = dir.filePath(fileName);
    EXPECT_TRUE(writeCaseFile(path, std::vector<TCaseRecord>(records), false, tail)) << path.toStdString();
    return path.toStdString();
}

}  // namespace tamarek::testing
