// The cases the sync tests send: numbered, and saved the way the desk saves
// them (CaseFile::append, with its lock and its flush).
#pragma once

#include "case_records.h"

#include "caselife/journal_writer.h"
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

// Adds `count` notes to the journal beside the case file, about its cases in
// turn, as a clerk adds them; returns where each one starts.
inline std::vector<std::int64_t> addEntries(const QString& path, int count, std::int64_t firstCase = 0) {
    std::vector<std::int64_t> offsets;
    CaseFile f;
    f.bind(path.toStdString());
    f.openForReading();
    const std::int64_t cases = f.count();
    f.close();
    for (int i = 0; i < count; ++i) {
        const caselife::EntryStamp stamp{1798761600000 + i * 60000, 60, QStringLiteral("Ági")};
        offsets.push_back(caselife::appendEntry(path.toStdString(), (firstCase + i) % cases,
                                                caselife::NewEntry::note(QStringLiteral("hívás %1").arg(i)), stamp)
                              .offset);
    }
    return offsets;
}

}  // namespace tamarek::testing
