// The case board at scale, run by hand (docs/case-board.md, "Scale"):
//   board_bench make FOLDER CASES ENTRIES   a shop's case file and a journal
//                                           of ENTRIES steps over its cases
//   board_bench shop FOLDER                 a small shop's last weeks, to
//                                           look at (docs/case-board.png)
//   board_bench measure FOLDER [SECONDS]    the window up with its table
//                                           filled, each filter, searches
//                                           after the typing pauses, sorts,
//                                           the clerk's own step and a desk's
//                                           save shown, then a session of
//                                           SECONDS (120) of all of these, and
//                                           the peak memory, printed
#include "case_file_generator.h"

#include "board/board_window.h"
#include "board/case_pane.h"
#include "caselife/case_life.h"
#include "caselife/journal.h"
#include "caselife/journal_io.h"
#include "caselife/journal_writer.h"
#include "store/case_file.h"
#include "store/program_folder.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTableView>
#include <QTimer>

#include <algorithm>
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

// A shop's last weeks for a look at the board: 24 cases received over the
// last 30 days (today by this machine's clock) and the steps a busy desk
// would have taken on them.
int shop(const std::filesystem::path& folder) {
    const std::filesystem::path caseFile = folder / kCaseFileName;
    const int today = static_cast<int>(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    const char* names[] = {"Kovács Dániel",  "Nagy Éva",    "Szabó Péter",  "Tóth Anna",     "Kiss Béla",
                           "Horváth Zsófia", "Varga Gábor", "Molnár Kata",  "Farkas Imre",   "Balogh Judit",
                           "Papp Levente",   "Takács Nóra", "Juhász Ádám",  "Lakatos Réka",  "Mészáros Ottó",
                           "Oláh Enikő",     "Simon Bence", "Rácz Dóra",    "Fekete Zoltán", "Szilágyi Lili",
                           "Török Máté",     "Fehér Hanna", "Balázs Tamás", "Gál Orsolya"};
    const char* products[][3] = {
        {"Vasaló", "VAS-2210", "12 990 Ft"},       {"Porszívó", "POR-118", "54 990 Ft"},
        {"Mosógép", "MOS-7K", "189 990 Ft"},       {"Kávéfőző", "KAV-320", "39 990 Ft"},
        {"Hűtőszekrény", "HUT-260", "279 990 Ft"}, {"Mikrohullámú sütő", "MIK-20", "24 990 Ft"},
        {"Hajszárító", "HAJ-2000", "9 990 Ft"},    {"Televízió 55\"", "TV-55U", "219 990 Ft"}};
    const char* faults[] = {"Nem kapcsol be", "Hangos, zörög", "Nem melegszik", "Szivárog alul", "A kijelző villog"};
    const char* claims[] = {"Szervizbe átvétel", "Csere", "Visszavétel", "Szervizbe átvétel"};
    CaseFile file;
    file.bind(caseFile);
    file.create();
    TCaseRecord buffer;
    for (int i = 0; i < 24; ++i) {
        const auto* p = products[i % 8];
        file.append(buffer, [&](TCaseRecord& r) {
            r = TCaseRecord();
            r.setText(field::name, QString::fromUtf8(names[i]));
            r.setText(field::cim, QStringLiteral("%1 Pécs, Király utca %2.").arg(7621 + i % 5).arg(3 + i * 2));
            r.setText(field::telsz, QStringLiteral("06 30 %1").arg(4512300 + i * 7919));
            r.setText(field::megn, QString::fromUtf8(p[0]));
            r.setText(field::sku, QString::fromUtf8(p[1]));
            r.setText(field::ar, QString::fromUtf8(p[2]));
            r.setText(field::hiba, QString::fromUtf8(faults[i % 5]));
            r.setText(field::fogyigeny, QString::fromUtf8(claims[i % 4]));
            r.setText(field::vasarlasido,
                      QDate(1899, 12, 30).addDays(today - 40 - i * 23).toString(QStringLiteral("yyyy.MM.dd.")));
            r.setDatum(today - 30 + i + (i % 3));
            r.setSorszam(2411 + i);
        });
    }
    file.close();
    using caselife::NewEntry;
    // The step `daysAfter` days after the case came in, and never after today.
    const auto at = [&](int position, int daysAfter, const NewEntry& e) {
        const int received = today - 30 + position + position % 3;
        const int on = std::min(today, received + daysAfter);
        caselife::EntryStamp stamp = caselife::EntryStamp::now();
        stamp.clerk = position % 2 ? QStringLiteral("Kiss Anna") : QStringLiteral("Varga Tibor");
        stamp.utcMillis -= static_cast<std::int64_t>(today - on) * 86'400'000LL;
        caselife::appendEntry(caseFile, position, e, stamp);
    };
    for (int i = 0; i < 24; ++i) {
        if (i % 4 == 3) continue;  // a few nobody has touched yet
        at(i, 1, NewEntry::customerTold(caselife::ToldBy::Phone, QStringLiteral("Átvettük, szervizbe küldjük")));
        if (i % 4 == 2 && i < 12) {
            at(i, 2, NewEntry::closed(caselife::Settlement::Refunded));
            continue;
        }
        at(i, 2, NewEntry::sentToService(QStringLiteral("Elektro Szerviz Kft."), QStringLiteral("M-%1").arg(9100 + i)));
        if (i < 16) at(i, 9, NewEntry::backFromService(QStringLiteral("Alaplap cserélve")));
        if (i < 8) {
            const bool rejected = i == 5;
            at(i, 10,
               NewEntry::closed(rejected ? caselife::Settlement::Rejected : caselife::Settlement::Repaired,
                                rejected     ? QStringLiteral("A hibát ütés okozta, nem jótállási hiba")
                                : i % 4 == 1 ? QStringLiteral("A vevő a csere helyett a javítást fogadta el")
                                             : QString()));
        }
    }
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

// Lets the window run for `ms` milliseconds.
void pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Waits for the model's signal (at most `bound` ms); true when it came.
template <typename Signal>
bool waitFor(board::CaseTable& table, Signal signal, int bound) {
    QEventLoop loop;
    QTimer::singleShot(bound, &loop, [&] { loop.exit(1); });
    QObject::connect(&table, signal, &loop, [&] { loop.exit(0); });
    return loop.exec() == 0;
}

// Types `text` a letter at a time, as quickly as a clerk, and returns the
// time from the last keystroke to the table drawn with the matches.
double typeSearch(board::BoardWindow& window, const QString& text) {
    window.searchField()->clear();
    pause(board::BoardWindow::kSearchPause * 3);
    QString typed;
    QElapsedTimer t;
    for (const QChar c : text) {
        // A fast typist's pace between keys; after the last one the clock
        // runs until the table is drawn, and nothing else is let in first.
        if (!typed.isEmpty()) pause(25);
        typed += c;
        // The clock starts with the key: whatever the field does with the
        // text before it returns counts.
        t.restart();
        window.searchField()->setText(typed);
    }
    // A pause longer than the board's between two keys (a busy machine)
    // searches for what was typed so far: only the search for the whole
    // text counts.
    bool shown = false;
    while (window.table().search() != text.trimmed() &&
           (shown = waitFor(window.table(), &QAbstractItemModel::modelReset, 5000))) {
    }
    window.view()->viewport()->repaint();
    return shown || window.table().search() == text.trimmed() ? ms(t) : -1;
}

// The clerk's own step: its entry written, as the dialog writes it, and the
// table and the pane showing it.
double ownStep(board::BoardWindow& window, const std::filesystem::path& caseFile) {
    // The case is in the pane, as when the clerk takes a step: its history
    // is read again with the table.
    const std::int64_t position = window.table().positionAt(0);
    window.selectCase(position);
    QElapsedTimer t;
    t.start();
    caselife::appendEntry(caseFile, position, caselife::NewEntry::note(QStringLiteral("Visszahívást kért")),
                          caselife::EntryStamp::now());
    window.update();  // what the pane's entryWritten does
    window.view()->viewport()->repaint();
    return ms(t);
}

// A desk's save, timed from its end to the row in the table.
double deskSave(board::BoardWindow& window, const std::filesystem::path& caseFile, int i) {
    CaseFile desk;
    desk.bind(caseFile);
    desk.open();
    TCaseRecord buffer;
    desk.append(buffer, [&](TCaseRecord& r) {
        r = TCaseRecord();
        r.setText(field::name, QStringLiteral("Új Ügyfél %1").arg(i));
        r.setText(field::fogyigeny, QStringLiteral("Csere"));
        r.setDatum(kToday);
        r.setSorszam(2'000'000 + i);
    });
    desk.close();
    QElapsedTimer t;
    t.start();
    const bool shown = waitFor(window.table(), &QAbstractItemModel::rowsInserted, 5000);
    window.view()->viewport()->repaint();
    return shown ? ms(t) : -1;
}

int measure(const std::filesystem::path& folder, int seconds) {
    const caselife::CaseRules rules = caselife::CaseRules::load(
        caselife::dataFile(caselife::kRulesFileName, folder, programFolder()));
    const caselife::WorkingCalendar calendar = caselife::WorkingCalendar::load(
        caselife::dataFile(caselife::kWorkingDaysFileName, folder, programFolder()));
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
    // middle of the file, and a name no case has: typed a letter at a time,
    // timed from the last keystroke to the table showing the matches.
    const TCaseRecord middle = window.table().record(window.table().caseCount() / 2);
    const QString searches[] = {QString::number(middle.sorszam()), middle.text(field::name).left(6),
                                middle.text(field::telsz), middle.text(field::sku), QStringLiteral("nincs ilyen név")};
    for (const QString& s : searches) {
        const double took = typeSearch(window, s);
        std::printf("search %-20s %7.1f ms (%d rows)\n", qPrintable(s), took, window.table().rowCount());
    }
    window.searchField()->clear();
    waitFor(window.table(), &QAbstractItemModel::modelReset, 2000);

    for (const board::Column c : {board::Column::Name, board::Column::DaysLeft, board::Column::Serial}) {
        t.restart();
        window.view()->sortByColumn(static_cast<int>(c), Qt::AscendingOrder);
        window.view()->viewport()->repaint();
        std::printf("sort by %-19s %7.1f ms\n",
                    qPrintable(window.table().headerData(static_cast<int>(c), Qt::Horizontal).toString()), ms(t));
    }
    window.view()->sortByColumn(-1, Qt::AscendingOrder);
    window.filterBox()->setCurrentIndex(window.filterBox()->findData(static_cast<int>(board::BoardFilter::Open)));

    const std::filesystem::path caseFile = folder / kCaseFileName;
    std::printf("own step shown: %.1f ms\n", ownStep(window, caseFile));
    {
        // A correction of that step: its case is folded again.
        const std::int64_t position = *window.pane().shownCase();
        const std::uint32_t note = window.pane().history().entries.back().sequence;
        QElapsedTimer c;
        c.start();
        caselife::appendEntry(caseFile, position, caselife::NewEntry::correction(note, QStringLiteral("Tévedés")),
                              caselife::EntryStamp::now());
        window.update();
        window.view()->viewport()->repaint();
        std::printf("own correction shown: %.1f ms\n", ms(c));
    }
    std::printf("a desk's save shown: %.1f ms\n", deskSave(window, caseFile, 0));

    // A clerk's session: a desk saves now and then, the clerk takes steps,
    // searches and changes the view.
    QElapsedTimer session;
    session.start();
    double worstStep = 0, worstSave = 0, worstSearch = 0;
    int steps = 0, saves = 0, searched = 0;
    QRandomGenerator random(5);
    while (session.elapsed() < seconds * 1000LL) {
        switch (random.bounded(4)) {
        case 0:
            worstStep = std::max(worstStep, ownStep(window, caseFile));
            ++steps;
            break;
        case 1:
            worstSave = std::max(worstSave, deskSave(window, caseFile, saves));
            ++saves;
            break;
        case 2: {
            const TCaseRecord r = window.table().record(
                static_cast<std::int64_t>(random.bounded(static_cast<quint64>(window.table().caseCount()))));
            worstSearch = std::max(worstSearch, typeSearch(window, r.text(field::name).left(5)));
            ++searched;
            window.searchField()->clear();
            waitFor(window.table(), &QAbstractItemModel::modelReset, 2000);
            break;
        }
        default:
            window.filterBox()->setCurrentIndex(
                static_cast<int>(random.bounded(static_cast<quint32>(std::size(board::kFilters)))));
            break;
        }
        pause(200);
    }
    std::printf(
        "session of %d s: %d steps (slowest %.1f ms), %d desk saves (slowest %.1f ms), %d searches "
        "(slowest %.1f ms)\n",
        seconds, steps, worstStep, saves, worstSave, searched, worstSearch);
    std::printf("peak memory: %ld MB\n", peakKb() / 1024);
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "make") == 0) return make(argv[2], std::atoll(argv[3]), std::atoll(argv[4]));
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "measure") == 0)
        return measure(argv[2], argc == 4 ? std::atoi(argv[3]) : 120);
    if (argc == 3 && std::strcmp(argv[1], "shop") == 0) return shop(argv[2]);
    std::fprintf(stderr, "usage: board_bench make FOLDER CASES ENTRIES | shop FOLDER | measure FOLDER [SECONDS]\n");
    return 2;
}
