// The cases the sync tests send: numbered, and saved the way the desk saves
// them (CaseFile::append, with its lock and its flush).
#pragma once

#include "case_records.h"

#include "store/case_file.h"

#include <QString>

#include <vector>

namespace tamarek::testing {

inline TCaseRecord numbered(int i, const QString& name = QStringLiteral("Kovács Dani")) {
    return caseRecord({.name = name + QString::number(i), .sorszam = i});
}

inline std::vector<TCaseRecord> numberedCases(int from, int to, const QString& name = QStringLiteral("Kovács Dani")) {
    std::vector<TCaseRecord> out;
    for (int i = from; i < to; ++i) out.push_back(numbered(i, name));
    return out;
}

inline void saveAtDesk(const QString& path, int from, int to) {
    CaseFile f;
    f.bind(path.toStdString());
    f.open();
    TCaseRecord buffer;
    for (int i = from; i < to; ++i) f.append(buffer, [&](TCaseRecord& r) { r = numbered(i); });
    f.close();
}

}  // namespace tamarek::testing
