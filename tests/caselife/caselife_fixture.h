// What the case-life tests share: a folder with a case file of known cases
// (the journal goes beside it), entries stamped on a given day, the journal
// read back whole, and the shipped rules and working days.
#pragma once

#include "case_records.h"

#include "caselife/case_rules.h"
#include "caselife/journal.h"
#include "caselife/journal_reader.h"
#include "caselife/working_calendar.h"
#include "casetext/convert.h"
#include "store/path_text.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace tamarek::caselife::testing {

using tamarek::testing::CaseFields;

inline int day(int y, int m, int d) { return *dayNumber(y, m, d); }

// `n` cases, each with a name and serial of its own, so each has a digest of its own.
inline std::vector<CaseFields> someCases(int n) {
    std::vector<CaseFields> cases;
    for (int i = 0; i < n; ++i) {
        CaseFields c;
        c.name = QStringLiteral("Ügyfél %1").arg(i);
        c.sorszam = i;
        cases.push_back(c);
    }
    return cases;
}

inline std::vector<TCaseRecord> records(const std::vector<CaseFields>& cases) {
    std::vector<TCaseRecord> r;
    for (const CaseFields& c : cases) r.push_back(tamarek::testing::caseRecord(c));
    return r;
}

class CaseFolder {
public:
    explicit CaseFolder(const std::vector<CaseFields>& cases = someCases(3)) { writeCases(cases); }

    std::filesystem::path caseFile() const { return textPath(dir_.filePath(QStringLiteral("garanciális_ügyek.gar"))); }
    std::filesystem::path journal() const { return journalPathFor(caseFile()); }
    QString journalName() const { return pathText(journal()); }

    // Replaces the case file, as a restore or another shop's file would.
    void writeCases(const std::vector<CaseFields>& cases, const QByteArray& tail = {}) const {
        ASSERT_TRUE(tamarek::testing::writeCaseFile(pathText(caseFile()), records(cases), false, tail));
    }
    QByteArray caseBytes() const { return bytesOf(pathText(caseFile())); }
    QByteArray journalBytes() const { return bytesOf(journalName()); }
    void setJournalBytes(const QByteArray& bytes) const {
        QFile f(journalName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    static QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
};

// An entry written at 10:00 UTC (11:00 in Budapest in winter) on `day`.
inline EntryStamp stampOn(int day, const QString& clerk = QStringLiteral("Kiss Anna")) {
    constexpr std::int64_t kUnixDayZero = 25569, kMillisPerDay = 86'400'000;
    return {(day - kUnixDayZero) * kMillisPerDay + 10 * 3'600'000, 60, clerk};
}

// An entry as read back, its texts decoded, to compare after the reader's
// block is gone.
struct ReadEntry {
    std::uint32_t sequence;
    std::int64_t position;
    CaseDigest digest;
    std::int64_t utcMillis;
    std::int16_t offsetMinutes;
    std::int32_t localDay;
    EntryKind kind;
    std::uint8_t detail;
    std::uint32_t voids;
    QString clerk, first, second;
};

inline std::vector<ReadEntry> readAll(const std::filesystem::path& caseFile, JournalScan* scan = nullptr) {
    std::vector<ReadEntry> all;
    const JournalScan s = JournalReader(caseFile).scan([&](const EntryView& e) {
        all.push_back({e.sequence(), e.casePosition(), e.caseDigest(), e.utcMillis(), e.offsetMinutes(), e.localDay(),
                       e.kind(), e.detail(), e.voids(), e.clerk(), e.first(), e.second()});
    });
    if (scan) *scan = s;
    return all;
}

inline const CaseRules& shippedRules() {
    static const CaseRules rules = CaseRules::load(std::filesystem::path(TAMAREK_SHARE_DIR) / "case-rules.json");
    return rules;
}

inline const WorkingCalendar& shippedCalendar() {
    static const WorkingCalendar calendar = WorkingCalendar::load(std::filesystem::path(TAMAREK_SHARE_DIR) /
                                                                  "working-days.json");
    return calendar;
}

}  // namespace tamarek::caselife::testing
