// The case board at scale, run by hand (docs/case-board.md, "Scale"):
//   board_bench make FOLDER CASES ENTRIES   a shop's case file and a journal
//                                           of ENTRIES steps over its cases
//   board_bench measure FOLDER              the window up with its table
//                                           filled, each filter, searches,
//                                           and the peak memory, printed
#include "case_file_generator.h"

#include "board/board_window.h"
#include "caselife/case_life.h"
#include "caselife/journal.h"
#include "caselife/journal_io.h"
#include "store/case_file.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTableView>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

using namespace tamarek;

namespace {

// 22 December 2026, the day the measurements count the deadlines from.
constexpr int kToday = 46378;

int make(const std::filesystem::path& folder, std::int64_t cases, std::int64_t entries) {
    const std::filesystem::path caseFile = folder / kCaseFileName;
    bench::writeShopCaseFile(caseFile, cases, 730);
    const std::vector<caselife::CaseDigest> digests = caselife::caseDigests(caseFile);
    QFile journal(QFile::decodeName(caselife::journalPathFor(caseFile).string().c_str()));
    if (!journal.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 1;
    const auto header = caselife::io::encodeHeader(digests.front(), 0, 0);
    journal.write(reinterpret_cast<const char*>(header.data()), static_cast<qint64>(header.size()));
    QRandomGenerator random(17);
    QByteArray block;
    using caselife::NewEntry;
    for (std::int64_t i = 0; i < entries; ++i) {
        const auto position = static_cast<std::int64_t>(random.bounded(static_cast<quint64>(cases)));
        const int day = kToday - 700 + static_cast<int>(random.bounded(700));
        const caselife::EntryStamp stamp{(day - 25569) * 86'400'000LL + 36'000'000LL, 60, QStringLiteral("Kiss Anna")};
        NewEntry e;
        switch (random.bounded(6)) {
        case 0:
            e = NewEntry::sentToService(QStringLiteral("Elektro Szerviz Kft."), QStringLiteral("M-%1").arg(i));
            break;
        case 1: e = NewEntry::backFromService(); break;
        case 2: e = NewEntry::customerTold(caselife::ToldBy::Phone, QStringLiteral("Elkészült, átvehető")); break;
        case 3: e = NewEntry::closed(caselife::Settlement::Repaired, QStringLiteral("Javítva")); break;
        default: e = NewEntry::note(QStringLiteral("Visszahívást kért")); break;
        }
        block += caselife::encodeEntry(static_cast<std::uint32_t>(i), position,
                                       digests[static_cast<std::size_t>(position)], stamp, e);
        if (block.size() > (4 << 20)) {
            journal.write(block);
            block.clear();
        }
    }
    journal.write(block);
    const auto end = caselife::io::encodeEnd(journal.pos());
    journal.seek(48);
    journal.write(reinterpret_cast<const char*>(end.data()), static_cast<qint64>(end.size()));
    return 0;
}

long peakKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

double ms(QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

int measure(const std::filesystem::path& folder) {
    const caselife::CaseRules rules = caselife::CaseRules::load(caselife::dataFile(caselife::kRulesFileName, folder));
    const caselife::WorkingCalendar calendar = caselife::WorkingCalendar::load(
        caselife::dataFile(caselife::kWorkingDaysFileName, folder));
    QElapsedTimer t;
    t.start();
    board::BoardWindow window(folder / kCaseFileName, rules, calendar, [] { return kToday; });
    window.show();
    window.view()->viewport()->repaint();
    std::printf("window up, table filled: %.0f ms (%d rows of %lld cases)\n", ms(t), window.table().rowCount(),
                static_cast<long long>(window.table().caseCount()));
    QApplication::processEvents();
    std::printf("and the first case in the pane: %.0f ms\n", ms(t));
    for (const board::BoardFilter f : board::kFilters) {
        t.restart();
        window.filterBox()->setCurrentIndex(window.filterBox()->findData(static_cast<int>(f)));
        window.view()->viewport()->repaint();
        std::printf("filter %-20s %7.1f ms (%d rows)\n", qPrintable(board::filterText(f)), ms(t),
                    window.table().rowCount());
    }
    // A serial, part of a name, a phone number and a SKU of a case in the
    // middle of the file, and a name no case has.
    const TCaseRecord middle = window.table().record(window.table().caseCount() / 2);
    const QString searches[] = {QString::number(middle.sorszam()), middle.text(field::name).left(6),
                                middle.text(field::telsz), middle.text(field::sku), QStringLiteral("nincs ilyen név")};
    for (const QString& s : searches) {
        t.restart();
        window.searchField()->setText(s);
        window.view()->viewport()->repaint();
        std::printf("search %-20s %7.1f ms (%d rows)\n", qPrintable(s), ms(t), window.table().rowCount());
    }
    window.searchField()->clear();
    std::printf("peak memory: %ld MB\n", peakKb() / 1024);
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "make") == 0) return make(argv[2], std::atoll(argv[3]), std::atoll(argv[4]));
    if (argc == 3 && std::strcmp(argv[1], "measure") == 0) return measure(argv[2]);
    std::fprintf(stderr, "usage: board_bench make FOLDER CASES ENTRIES | measure FOLDER\n");
    return 2;
}
