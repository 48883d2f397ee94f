// What the board's tests share: a working folder with five cases whose
// deadlines are known on the tests' one "today" (22 December 2026), one in
// each state and urgency, the shipped rules and working days, and the
// journal read back.
#pragma once

#include "case_records.h"
#include "today.h"

#include "board/board_text.h"
#include "board/board_window.h"
#include "caselife/case_rules.h"
#include "caselife/journal_reader.h"
#include "caselife/journal_writer.h"
#include "caselife/working_calendar.h"
#include "casetext/convert.h"
#include "store/path_text.h"

#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <vector>

namespace tamarek::board::testing {

// Starts as the board's main does, with Qt's texts in Hungarian; the
// window's settings go to `config`, a folder of the test's own.
inline bool startsAsTheBoard(const QTemporaryDir& config) {
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    return useHungarianLibraryTexts();
}

using tamarek::testing::CaseFields;
using tamarek::testing::kToday;

inline int day(int y, int m, int d) { return *dayNumber(y, m, d); }

inline const caselife::CaseRules& shippedRules() {
    static const caselife::CaseRules rules = caselife::CaseRules::load(std::filesystem::path(TAMAREK_SHARE_DIR) /
                                                                       "case-rules.json");
    return rules;
}
inline const caselife::WorkingCalendar& shippedCalendar() {
    static const caselife::WorkingCalendar calendar = caselife::WorkingCalendar::load(
        std::filesystem::path(TAMAREK_SHARE_DIR) / "working-days.json");
    return calendar;
}

// An entry written at 10:00 UTC on `day`.
inline caselife::EntryStamp stampOn(int day, const QString& clerk = QStringLiteral("Kiss Anna")) {
    constexpr std::int64_t kUnixDayZero = 25569, kMillisPerDay = 86'400'000;
    return {(day - kUnixDayZero) * kMillisPerDay + 10 * 3'600'000, 60, clerk};
}

// The five cases, by position:
// 0 serial 101, open, answer due 27 Nov: overdue
// 1 serial 102, open, answer due today
// 2 serial 103, at the service since today
// 3 serial 104, back from the service and the customer told: ready to collect
// 4 serial 105, closed as repaired
enum Case { kOverdue, kDueToday, kAtService, kReady, kClosed };

inline std::vector<CaseFields> fixtureCases() {
    std::vector<CaseFields> cases(5);
    const QString names[] = {QStringLiteral("Kovács Dani"), QStringLiteral("Nagy Éva"), QStringLiteral("Szabó Péter"),
                             QStringLiteral("Tóth Anna"), QStringLiteral("Kiss Béla")};
    const QString phones[] = {QStringLiteral("06 20 1111111"), QStringLiteral("06 20 2222222"),
                              QStringLiteral("+36 30 333445"), QStringLiteral("06-70-4445566"),
                              QStringLiteral("06 1 5556677")};
    const QString skus[] = {QStringLiteral("VAS-100"), QStringLiteral("MIX-200"), QStringLiteral("TV-300"),
                            QStringLiteral("HUT-400"), QStringLiteral("POR-500")};
    const QString claims[] = {QStringLiteral("Visszavétel"), QStringLiteral("Visszavétel"),
                              QStringLiteral("Szervizbe átvétel"), QStringLiteral("Csere"),
                              QStringLiteral("Szervizbe átvétel")};
    const QString products[] = {QStringLiteral("Vasaló"), QStringLiteral("Mixer"), QStringLiteral("Televízió"),
                                QStringLiteral("Hűtőszekrény"), QStringLiteral("Porszívó")};
    const int received[] = {day(2026, 11, 20), day(2026, 12, 15), kToday, kToday - 1, kToday - 20};
    for (int i = 0; i < 5; ++i) {
        cases[i].name = names[i];
        cases[i].telsz = phones[i];
        cases[i].sku = skus[i];
        cases[i].megn = products[i];
        cases[i].fogyigeny = claims[i];
        cases[i].datum = received[i];
        cases[i].sorszam = 101 + i;
        cases[i].vasarlasido = QStringLiteral("2026.10.%1").arg(10 + i);
        cases[i].ar = QStringLiteral("%1 990 Ft").arg(20 + i);
    }
    return cases;
}

class BoardFolder {
public:
    BoardFolder() {
        std::vector<TCaseRecord> records;
        for (const CaseFields& c : fixtureCases()) records.push_back(tamarek::testing::caseRecord(c));
        tamarek::testing::writeCaseFile(pathText(caseFile()), records);
        using caselife::NewEntry;
        add(kAtService, NewEntry::sentToService(QStringLiteral("Elektro Szerviz"), QStringLiteral("M-77")), kToday);
        add(kReady, NewEntry::sentToService(QStringLiteral("Hűtő Kft."), QString()), kToday - 1);
        add(kReady, NewEntry::backFromService(), kToday);
        add(kReady, NewEntry::customerTold(caselife::ToldBy::Sms, QStringLiteral("Átvehető")), kToday);
        add(kClosed, NewEntry::closed(caselife::Settlement::Repaired), kToday - 5);
    }

    std::filesystem::path caseFile() const { return textPath(dir_.filePath(QStringLiteral("garanciális_ügyek.gar"))); }
    QString path() const { return dir_.path(); }

    void add(int position, const caselife::NewEntry& e, int on = kToday) const {
        caselife::appendEntry(caseFile(), position, e, stampOn(on));
    }

    std::unique_ptr<BoardWindow> window() const {
        return std::make_unique<BoardWindow>(caseFile(), shippedRules(), shippedCalendar(), [] { return kToday; });
    }

    struct Entry {
        std::int64_t position;
        caselife::EntryKind kind;
        std::uint8_t detail;
        std::uint32_t voids;
        QString first, second;
    };
    std::vector<Entry> entries() const {
        std::vector<Entry> all;
        caselife::JournalReader(caseFile()).scan([&](const caselife::EntryView& e) {
            all.push_back({e.casePosition(), e.kind(), e.detail(), e.voids(), e.first(), e.second()});
        });
        return all;
    }

private:
    QTemporaryDir dir_;
};

}  // namespace tamarek::board::testing
