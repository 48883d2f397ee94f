// status, event and check's journal lines, run in this process over small
// case files whose journals are written through the library, as the desk's
// board would write them.
#include "case_fixture.h"
#include "caselife/journal.h"
#include "caselife/journal_io.h"
#include "caselife/journal_reader.h"
#include "caselife/journal_writer.h"
#include "cases_run.h"
#include "casetext/convert.h"
#include "store/path_text.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <climits>
#include <cstring>
#include <map>
#include <sstream>

namespace tamarek {
namespace {

using caselife::EntryKind;
using caselife::NewEntry;
using caselife::Settlement;
using caselife::ToldBy;
using testing::CaseFields;
using testing::caseRecord;
using testing::runCases;

int day(int y, int m, int d) { return *dayNumber(y, m, d); }

// An entry written at 10:00 UTC (11:00 in Budapest in winter) on `d`.
caselife::EntryStamp stampOn(int d) {
    constexpr std::int64_t kUnixDayZero = 25569, kMillisPerDay = 86'400'000;
    return {(d - kUnixDayZero) * kMillisPerDay + 10 * 3'600'000, 60, QStringLiteral("Kiss Anna")};
}

CaseFields caseOn(int datum, const QString& claim, const QString& name) {
    CaseFields c;
    c.name = name;
    c.fogyigeny = claim;
    c.datum = datum;
    c.cim = QStringLiteral("Pécs");
    c.vasarlasido = QStringLiteral("2023 tavasz");  // unknown: no warranty columns
    return c;
}

// The rows of a CSV whose fields hold no comma, quote or line break, split
// into fields; the header row first.
std::vector<std::vector<std::string>> rowsOf(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    std::size_t at = 0;
    while (at < csv.size()) {
        const std::size_t end = csv.find("\r\n", at);
        std::vector<std::string> fields;
        std::stringstream row(csv.substr(at, end - at));
        std::string f;
        while (std::getline(row, f, ',')) fields.push_back(f);
        if (!csv.empty() && csv[end - 1] == ',') fields.push_back({});
        rows.push_back(fields);
        at = end + 2;
    }
    return rows;
}

class CaseLifeCommands : public ::testing::Test {
protected:
    void SetUp() override {
        // Every day left is counted from 22 December 2026, a Tuesday.
        qputenv("TAMAREK_TODAY", "2026-12-22");
        qputenv("USERNAME", "Kiss Anna");
    }
    void TearDown() override { qunsetenv("TAMAREK_TODAY"); }

    std::string write(const std::vector<CaseFields>& cases) const {
        std::vector<TCaseRecord> records;
        for (const CaseFields& c : cases) records.push_back(caseRecord(c));
        EXPECT_TRUE(testing::writeCaseFile(dir.filePath(QStringLiteral("cases.gar")), records));
        return caseFile();
    }
    std::string caseFile() const { return dir.filePath(QStringLiteral("cases.gar")).toStdString(); }
    QString journal() const { return dir.filePath(QStringLiteral("cases.naplo")); }
    void add(std::int64_t position, const NewEntry& e, int on) const {
        caselife::appendEntry(textPath(QString::fromStdString(caseFile())), position, e, stampOn(on));
    }
    QByteArray journalBytes() const {
        QFile f(journal());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void setJournalBytes(const QByteArray& b) const {
        QFile f(journal());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(b), b.size());
    }

    QTemporaryDir dir;
};

// Five cases on either side of the 2026 holidays, as of 22 December 2026:
// 0 ready to collect, its repair back three days late; 1 a fresh "Csere"
// three working days after its purchase; 2 refunded; 3 past its answer
// (the 5th working day after 7 December is Saturday 12 December, a moved
// working day) and its repair due today; 4 its answer due today.
class StatusOfFiveCases : public CaseLifeCommands {
protected:
    void SetUp() override {
        CaseLifeCommands::SetUp();
        std::vector<CaseFields> cases = {
            caseOn(day(2026, 11, 2), QStringLiteral("Szervizbe átvétel"), QStringLiteral("Ács Éva")),
            caseOn(day(2026, 12, 21), QStringLiteral("Csere"), QStringLiteral("Bíró Ede")),
            caseOn(day(2026, 12, 14), QStringLiteral("Visszavétel"), QStringLiteral("Cseh Ida")),
            caseOn(day(2026, 12, 7), QStringLiteral("Csere"), QStringLiteral("Deák Ö")),
            caseOn(day(2026, 12, 15), QStringLiteral("Visszavétel"), QStringLiteral("Erdős Ugó")),
        };
        cases[1].vasarlasido = QStringLiteral("2026.12.18");
        cases[1].ar = QStringLiteral("9 990 Ft");  // below every band: no mandatory warranty
        cases[3].vasarlasido = QStringLiteral("2026. 03. 02.");
        cases[3].ar = QStringLiteral("24 990 Ft");  // one year
        write(cases);
        add(0, NewEntry::sentToService(QStringLiteral("Szerviz Kft."), QStringLiteral("SZ-1")), day(2026, 11, 3));
        add(0, NewEntry::customerTold(ToldBy::Phone, QStringLiteral("Szervizben van")), day(2026, 11, 4));
        add(0, NewEntry::backFromService(), day(2026, 11, 20));
        add(2, NewEntry::closed(Settlement::Refunded), day(2026, 12, 15));
    }
};

TEST_F(StatusOfFiveCases, EachRowHoldsTheCaseThenItsStateDeadlinesAndEntries) {
    const testing::CasesResult r = runCases({"status", caseFile()});
    ASSERT_EQ(r.code, 0) << r.err;
    // Said once: some deadlines run into 2027, whose moved days are not known.
    EXPECT_EQ(r.err,
              "tamarek-cases: note: the deadlines after 2026 count the public holidays but not the moved working "
              "days, which are not known yet (calendar_known=no). A shop adds them in its own working-days.json "
              "beside the case file.\n");
    const auto rows = rowsOf(r.out);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(r.out.substr(0, r.out.find("\r\n")),
              "sorszam,datum,name,cim,telsz,megn,ar,sku,vasarlasido,fogyigeny,hiba,position,state,settlement,urgency,"
              "answer_due,answer_met,answer_days_left,repair_due,repair_met,repair_days_left,quick_replacement,"
              "warranty_years,warranty_end,warranty_days_left,claim_after_warranty,keep_until,calendar_known,entries");
    // The case's own columns come first, as list writes them.
    const std::string list = runCases({"list", caseFile()}).out;
    EXPECT_EQ(rowsOf(list)[1], std::vector<std::string>(rows[1].begin(), rows[1].begin() + 11));

    const auto statusOf = [&](std::size_t row) {
        std::string s;
        for (std::size_t i = 11; i < rows[row].size(); ++i) s += (i > 11 ? "," : "") + rows[row][i];
        return s;
    };
    EXPECT_EQ(statusOf(1),
              "0,ready-to-collect,,within,2026-11-09,2026-11-04,,2026-11-17,2026-11-20,,no,,,,,"
              "2029-11-02,yes,3");
    // Answer: 22, 23, 28, 29, 30 December (24 December is a moved rest day);
    // the repair's fifteen days end in 2027, a year the calendar does not know.
    // At 9 990 Ft it has no mandatory warranty, so no right to the quick
    // replacement either, though it failed within three working days.
    EXPECT_EQ(statusOf(2), "1,open,,within,2026-12-30,,8,2027-01-05,,14,no,0,,,,2029-12-21,no,0");
    EXPECT_EQ(statusOf(3), "2,closed,refunded,within,2026-12-21,2026-12-15,,,,,no,,,,,2029-12-14,yes,1");
    // Its warranty ends in 2027: on a day of a year whose moved days are not known.
    EXPECT_EQ(statusOf(4), "3,open,,overdue,2026-12-12,,-10,2026-12-22,,0,no,1,2027-03-02,70,no,2029-12-07,no,0");
    EXPECT_EQ(statusOf(5), "4,open,,due-today,2026-12-22,,0,,,,no,,,,,2029-12-15,yes,0");
}

TEST_F(StatusOfFiveCases, EachFilterKeepsItsCases) {
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> table = {
        {{}, {"0", "1", "2", "3", "4"}},
        {{"--open"}, {"0", "1", "3", "4"}},
        {{"--overdue"}, {"3"}},
        {{"--closed"}, {"2"}},
        {{"--from", "2026-12-10", "--to", "2026-12-21"}, {"1", "2", "4"}},
        {{"--open", "--from", "2026-12-15"}, {"1", "4"}},
        {{"--overdue", "--to", "2026-12-01"}, {}},
    };
    for (const auto& [options, positions] : table) {
        std::vector<std::string> args = {"status"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(caseFile());
        const testing::CasesResult r = runCases(args);
        ASSERT_EQ(r.code, 0) << r.err;
        std::vector<std::string> got;
        for (const auto& row : rowsOf(r.out)) got.push_back(row.at(11));
        got.erase(got.begin());  // the header
        EXPECT_EQ(got, positions) << ::testing::PrintToString(options);
    }
}

TEST_F(StatusOfFiveCases, AWrongCommandLineOrAnotherFilesJournalStopsItWithExit2) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"status", "--open", "--closed", caseFile()},
             {"status", "--overdue", "--overdue", caseFile()},
             {"status", "--claim", "Csere", caseFile()},
             {"status", "--from", "2026-13-01", caseFile()},
         }) {
        const testing::CasesResult r = runCases(args);
        EXPECT_EQ(r.code, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("Try 'tamarek-cases --help'."), std::string::npos) << r.err;
    }
    // Another shop's case file beside this journal: its first case differs.
    std::vector<CaseFields> other = {caseOn(day(2026, 1, 5), QStringLiteral("Csere"), QStringLiteral("Más Bolt"))};
    write(other);
    const testing::CasesResult r = runCases({"status", caseFile()});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("belongs to another case file"), std::string::npos) << r.err;
}

// --- event ----------------------------------------------------------------

struct Read {
    EntryKind kind;
    std::uint8_t detail;
    std::int64_t position;
    std::uint32_t voids;
    std::string clerk, first, second;
};

std::vector<Read> entriesOf(const std::string& caseFile) {
    std::vector<Read> out;
    caselife::JournalReader(textPath(QString::fromStdString(caseFile))).scan([&](const caselife::EntryView& e) {
        out.push_back({e.kind(), e.detail(), e.casePosition(), e.voids(), std::string(e.clerkUtf8()),
                       std::string(e.firstUtf8()), std::string(e.secondUtf8())});
    });
    return out;
}

class EventCommand : public CaseLifeCommands {
protected:
    void SetUp() override {
        CaseLifeCommands::SetUp();
        std::vector<CaseFields> cases = {
            caseOn(day(2026, 12, 1), QStringLiteral("Csere"), QStringLiteral("Ács Éva")),
            caseOn(day(2026, 12, 2), QStringLiteral("Visszavétel"), QStringLiteral("Bíró Ede")),
            caseOn(day(2026, 12, 3), QStringLiteral("Szervizbe átvétel"), QStringLiteral("Cseh Ida")),
            caseOn(day(2026, 12, 4), QStringLiteral("Csere"), QStringLiteral("Deák Ö")),
        };
        for (std::size_t i = 0; i < cases.size(); ++i) cases[i].sorszam = static_cast<std::int32_t>(10 + i);
        cases[3].sorszam = 11;  // the serial of case 1 once more
        write(cases);
    }
};

TEST_F(EventCommand, EachKindIsWrittenWithItsDetailAndTexts) {
    struct Case {
        std::vector<std::string> args;
        Read expected;
    };
    const std::vector<Case> table = {
        {{"--position", "2", "sent-to-service", "--service", "Szerviz Kft.", "--reference", "SZ/77"},
         {EntryKind::SentToService, 0, 2, 0xFFFFFFFF, "Kiss Anna", "Szerviz Kft.", "SZ/77"}},
        {{"--serial", "12", "back-from-service", "--text", "Alaplap cserélve"},
         {EntryKind::BackFromService, 0, 2, 0xFFFFFFFF, "Kiss Anna", "Alaplap cserélve", ""}},
        {{"--position", "2", "customer-told", "--how", "e-mail", "--what", "Átvehető"},
         {EntryKind::CustomerTold, 3, 2, 0xFFFFFFFF, "Kiss Anna", "Átvehető", ""}},
        {{"--position", "0", "customer-told", "--how=in-person", "--what", "Cserélünk"},
         {EntryKind::CustomerTold, 5, 0, 0xFFFFFFFF, "Kiss Anna", "Cserélünk", ""}},
        {{"--position", "2", "closed", "--settlement", "repaired"},
         {EntryKind::Closed, 1, 2, 0xFFFFFFFF, "Kiss Anna", "", ""}},
        {{"--serial", "10", "closed", "--settlement", "price-reduced", "--reason", "Kért árengedményt"},
         {EntryKind::Closed, 3, 0, 0xFFFFFFFF, "Kiss Anna", "Kért árengedményt", ""}},
        {{"--position", "3", "note", "--text", "Hívjuk vissza"},
         {EntryKind::Note, 0, 3, 0xFFFFFFFF, "Kiss Anna", "Hívjuk vissza", ""}},
        {{"--position", "2", "correction", "--voids", "4", "--reason", "Rossz ügy"},
         {EntryKind::Correction, 0, 2, 4, "Kiss Anna", "Rossz ügy", ""}},
    };
    for (std::size_t i = 0; i < table.size(); ++i) {
        std::vector<std::string> args = {"event"};
        args.insert(args.end(), table[i].args.begin(), table[i].args.end());
        args.push_back(caseFile());
        const testing::CasesResult r = runCases(args);
        ASSERT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(r.out, "added entry " + std::to_string(i) + " (" + args[3] + ") about the case at position " +
                             std::to_string(table[i].expected.position) + "\n");
    }
    const std::vector<Read> read = entriesOf(caseFile());
    ASSERT_EQ(read.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Read& e = table[i].expected;
        EXPECT_EQ(read[i].kind, e.kind) << i;
        EXPECT_EQ(read[i].detail, e.detail) << i;
        EXPECT_EQ(read[i].position, e.position) << i;
        EXPECT_EQ(read[i].voids, e.voids) << i;
        EXPECT_EQ(read[i].clerk, e.clerk) << i;
        EXPECT_EQ(read[i].first, e.first) << i;
        EXPECT_EQ(read[i].second, e.second) << i;
    }
    // The correction voided the repair's close: the case is ready to collect again.
    const auto rows = rowsOf(runCases({"status", caseFile()}).out);
    EXPECT_EQ(rows[3][12], "ready-to-collect");
    EXPECT_EQ(rows[3].back(), "5");
}

TEST_F(EventCommand, ASerialOfMoreThanOneCaseIsRefusedListingThePositions) {
    const testing::CasesResult r = runCases({"event", "--serial", "11", "note", "--text", "x", caseFile()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "tamarek-cases: the serial number 11 names 2 cases, at positions 1 and 3; give the case with "
              "--position N. Nothing was added\n");
    EXPECT_FALSE(QFile::exists(journal()));

    const testing::CasesResult none = runCases({"event", "--serial", "99", "note", "--text", "x", caseFile()});
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.err, "tamarek-cases: no case has the serial number 99; nothing was added\n");
}

TEST_F(EventCommand, AMissingReasonOrTextIsRefusedAndNothingWritten) {
    // position 1 claims a refund ("Visszavétel"), position 2 a repair.
    const std::vector<std::pair<std::vector<std::string>, std::string>> refused = {
        {{"--position", "1", "closed", "--settlement", "rejected"}, "A rejection needs its reason."},
        {{"--position", "1", "closed", "--settlement", "repaired", "--reason", "  "},
         "The settlement is not what the customer claimed: give the reason."},
        {{"--position", "2", "closed", "--settlement", "replaced"},
         "The settlement is not what the customer claimed: give the reason."},
        {{"--position", "2", "correction", "--voids", "0", "--reason", "x"},
         "A correction voids an earlier entry of the same case; --voids names none."},
        {{"--position", "2", "sent-to-service"}, "Name the service the product is sent to."},
        {{"--position", "2", "customer-told", "--how", "sms"}, "Say what the customer was told."},
        {{"--position", "2", "note"}, "The note is empty."},
        {{"--position", "4", "note", "--text", "x"}, "There is no case at position 4: cases.gar holds 4."},
    };
    for (const auto& [options, message] : refused) {
        std::vector<std::string> args = {"event"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(caseFile());
        const testing::CasesResult r = runCases(args);
        EXPECT_EQ(r.code, 1) << ::testing::PrintToString(options);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "tamarek-cases: " + message + " Nothing was added.\n");
        EXPECT_TRUE(entriesOf(caseFile()).empty()) << ::testing::PrintToString(options);
    }
    // The settlement the claim asked for needs no reason.
    EXPECT_EQ(runCases({"event", "--position", "1", "closed", "--settlement", "refunded", caseFile()}).code, 0);
    EXPECT_EQ(runCases({"event", "--position", "2", "closed", "--settlement", "repaired", caseFile()}).code, 0);
    EXPECT_EQ(entriesOf(caseFile()).size(), 2u);
}

TEST_F(EventCommand, AWrongCommandLineIsAUsageError) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> table = {
        {{"note", "--text", "x"}, "event takes one of --position N and --serial TEXT"},
        {{"--position", "0", "--serial", "10", "note", "--text", "x"},
         "event takes one of --position N and --serial TEXT"},
        {{"--position", "-1", "note", "--text", "x"}, "option '--position': '-1' is not a whole number of at least 0"},
        {{"--position", "0", "fixed"}, "'fixed' is no kind of entry"},
        {{"--position", "0", "note", "--reason", "x"}, "note does not take --reason; it takes --text"},
        {{"--position", "0", "customer-told", "--what", "x"},
         "customer-told needs --how phone, sms, e-mail, letter or in-person"},
        {{"--position", "0", "customer-told", "--how", "fax", "--what", "x"}, "option '--how': 'fax' is none of"},
        {{"--position", "0", "closed"},
         "closed needs --settlement repaired, replaced, price-reduced, refunded or "
         "rejected"},
        {{"--position", "0", "correction", "--reason", "x"}, "correction needs --voids ENTRY"},
        {{"--position", "0", "correction", "--voids", "x1", "--reason", "x"},
         "option '--voids': 'x1' is not a whole number of at least 0"},
        {{"--position", "0", "correction", "--voids", "4294967295", "--reason", "x"},
         "'4294967295' is not the number of an entry"},
    };
    for (const auto& [options, message] : table) {
        std::vector<std::string> args = {"event"};
        args.insert(args.end(), options.begin(), options.end());
        args.push_back(caseFile());
        const testing::CasesResult r = runCases(args);
        EXPECT_EQ(r.code, 2) << ::testing::PrintToString(options);
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Try 'tamarek-cases --help'."), std::string::npos) << r.err;
    }
    EXPECT_FALSE(QFile::exists(journal()));
    // One word is the KIND; the FILE comes after it.
    const testing::CasesResult noKind = runCases({"event", "--position", "0"});
    EXPECT_EQ(noKind.code, 2);
    EXPECT_EQ(noKind.err,
              "tamarek-cases: event needs a KIND: sent-to-service, back-from-service, customer-told, closed, note or "
              "correction\nTry 'tamarek-cases --help'.\n");
}

// --- check ------------------------------------------------------------------

constexpr const char* kCleanCaseFile =
    "whole records: 3\n"
    "partial record at the end: none\n"
    "records the desk would not have written: none\n";

class CheckOfTheJournal : public CaseLifeCommands {
protected:
    void SetUp() override {
        CaseLifeCommands::SetUp();
        write(cases);
        add(0, NewEntry::note(QStringLiteral("első")), day(2026, 12, 1));
        add(1, NewEntry::note(QStringLiteral("második")), day(2026, 12, 2));
        add(2, NewEntry::note(QStringLiteral("harmadik")), day(2026, 12, 3));
    }
    std::vector<CaseFields> cases = {caseOn(day(2026, 12, 1), QStringLiteral("Csere"), QStringLiteral("A")),
                                     caseOn(day(2026, 12, 2), QStringLiteral("Csere"), QStringLiteral("B")),
                                     caseOn(day(2026, 12, 3), QStringLiteral("Csere"), QStringLiteral("C"))};
};

TEST_F(CheckOfTheJournal, ASoundJournalIsClean) {
    const testing::CasesResult r = runCases({"check", caseFile()});
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out, std::string(kCleanCaseFile) +
                         "journal: cases.naplo, 3 entries\n"
                         "journal entries damaged: none\n"
                         "journal torn tail: none\n"
                         "journal entries not applied: none\n");
}

TEST_F(CheckOfTheJournal, ATornTailIsAFinding) {
    const QByteArray whole = journalBytes();
    setJournalBytes(whole + QByteArray::fromHex("4500000000000000"));  // a frame's first bytes
    const testing::CasesResult r = runCases({"check", caseFile()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, std::string(kCleanCaseFile) + "journal: cases.naplo, 3 entries\n" +
                         "journal entries damaged: none\n" + "journal torn tail: 8 bytes at byte " +
                         std::to_string(whole.size()) +
                         " (a write that was not confirmed; it is ignored and the next entry writes over it)\n"
                         "journal entries not applied: none\n");
}

TEST_F(CheckOfTheJournal, DigestsOfOtherCasesAndDamagedEntriesAreListed) {
    // The case file restored from an older copy: position 1 now holds other
    // bytes and position 2 none; the first case, and so the journal, stays.
    cases[1].name = QStringLiteral("B, visszaállítva");
    write({cases[0], cases[1]});
    // And a flipped byte in the first entry's texts.
    QByteArray bytes = journalBytes();
    const qsizetype text = bytes.indexOf("első");
    ASSERT_GT(text, 0);
    bytes[text] = 'E';
    setJournalBytes(bytes);

    const testing::CasesResult r = runCases({"check", caseFile()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out,
              "whole records: 2\n"
              "partial record at the end: none\n"
              "records the desk would not have written: none\n"
              "journal: cases.naplo, 2 entries\n"
              "journal damaged at bytes 64 to 143: no whole entry can be read there; the entries after it are read\n"
              "journal entries damaged: 1 stretches (no check holds there; the entries after them are read)\n"
              "journal torn tail: none\n"
              "journal entry 1 (position 1): its digest is not that of the case now at position 1 (the case file "
              "was restored or replaced); not applied\n"
              "journal entry 2 (position 2): the case file holds no case at position 2; not applied\n"
              "journal entries not applied: 2 (another case's digest: 1, no such case: 1, bad corrections: 0, steps "
              "out of turn: 0, values out of range: 0)\n");
}

TEST_F(CheckOfTheJournal, AnotherCaseFilesJournalIsAFinding) {
    cases[0].name = QStringLiteral("Másik bolt");
    write(cases);
    const testing::CasesResult r = runCases({"check", caseFile()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out.substr(0, std::string(kCleanCaseFile).size()), kCleanCaseFile);
    EXPECT_NE(r.out.find("\njournal: cases.naplo belongs to another case file"), std::string::npos) << r.out;
}

// --- a damaged journal --------------------------------------------------------

// Ten cases, one note about each, all open; what each reader makes of the
// journal once its bytes are damaged.
class DamagedJournal : public CaseLifeCommands {
protected:
    void SetUp() override {
        CaseLifeCommands::SetUp();
        std::vector<CaseFields> cases;
        for (int i = 0; i < 10; ++i)
            cases.push_back(caseOn(day(2026, 12, 1), QStringLiteral("Csere"), QStringLiteral("Ügyfél %1").arg(i)));
        write(cases);
        for (int i = 0; i < 10; ++i)
            add(i, NewEntry::sentToService(QStringLiteral("Szerviz %1").arg(i), {}), day(2026, 12, 2));
        whole = journalBytes();
    }
    void flip(qsizetype at, char bits) {
        QByteArray b = whole;
        b[at] = static_cast<char>(b[at] ^ bits);
        setJournalBytes(b);
    }
    // The cases status shows at a service.
    int atService() const {
        const testing::CasesResult r = runCases({"status", caseFile()});
        int n = 0;
        for (const auto& row : rowsOf(r.out))
            if (row.size() > 12 && row[12] == "at-service") ++n;
        return n;
    }
    static std::uint32_t u32(const QByteArray& b, qsizetype at) {
        return caselife::format::get32(reinterpret_cast<const std::uint8_t*>(b.constData()) + at);
    }
    QByteArray whole;
};

TEST_F(DamagedJournal, AFlippedLengthHidesOnlyItsOwnEntryAndEveryReaderSaysWhere) {
    const qsizetype second = 64 + 16 + u32(whole, 64);
    flip(64, 0x10);  // the first entry's length
    testing::CasesResult r = runCases({"status", caseFile()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "tamarek-cases: cases.naplo is damaged: bytes 64 to " + std::to_string(second - 1) +
                         " cannot be read as entries; the entries there are not applied.\n");
    EXPECT_EQ(rowsOf(r.out).size(), 11u) << "every case is written all the same";
    EXPECT_EQ(atService(), 9);
    r = runCases({"check", caseFile()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("journal damaged at bytes 64 to " + std::to_string(second - 1)), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("journal: cases.naplo, 9 entries"), std::string::npos) << r.out;

    // A flipped byte inside an entry's body: that entry alone, and said.
    flip(second + 4 + 50, 0x01);
    r = runCases({"status", caseFile()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("cases.naplo is damaged: bytes " + std::to_string(second)), std::string::npos) << r.err;
    EXPECT_EQ(atService(), 9);
}

TEST_F(DamagedJournal, ACutJournalSaysConfirmedEntriesAreMissingAndNeverGivesTheirNumbersAgain) {
    setJournalBytes(whole.left(whole.size() - 30));
    testing::CasesResult r = runCases({"check", caseFile()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("journal entries missing: confirmed entries from byte"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("the header's end is damaged"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("torn tail: "), r.out.find("torn tail: none")) << r.out;
    r = runCases({"status", caseFile()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("confirmed entries from byte"), std::string::npos) << r.err;

    r = runCases({"event", "--position", "9", "note", "--text", "új", caseFile()});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "added entry 10 (note) about the case at position 9\n") << "entry 9 was confirmed once";
    // A correction of entry 9 names no entry that is there.
    r = runCases({"event", "--position", "9", "correction", "--voids", "9", "--reason", "x", caseFile()});
    EXPECT_EQ(r.code, 1);
}

TEST_F(DamagedJournal, AnEndPointingBackOverConfirmedEntriesIsNeverWrittenOver) {
    QByteArray b = whole;
    const auto end = caselife::io::encodeEnd(64);
    std::memcpy(b.data() + 48, end.data(), end.size());
    setJournalBytes(b);
    testing::CasesResult r = runCases({"event", "--position", "0", "note", "--text", "x", caseFile()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("lies before 10 whole entries"), std::string::npos) << r.err;
    EXPECT_EQ(journalBytes(), b);
    r = runCases({"status", caseFile()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("10 whole entries lie past the header's end at byte 64"), std::string::npos) << r.err;
    EXPECT_EQ(runCases({"check", caseFile()}).code, 1);
}

TEST_F(DamagedJournal, AnEmptiedJournalIsDamageAndIsNotStartedAgain) {
    for (const qsizetype size : {63, 0}) {
        SCOPED_TRACE(size);
        setJournalBytes(whole.left(size));
        testing::CasesResult r = runCases({"check", caseFile()});
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.out.find("journal damaged: the file is "), std::string::npos) << r.out;
        r = runCases({"status", caseFile()});
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("cases.naplo is damaged"), std::string::npos) << r.err;
        r = runCases({"event", "--position", "0", "note", "--text", "x", caseFile()});
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("shorter than a journal's header"), std::string::npos) << r.err;
        EXPECT_EQ(journalBytes(), whole.left(size));
    }
}

TEST_F(DamagedJournal, ValuesOutOfRangeAreEntriesNotApplied) {
    // Entries whose checks hold but whose values no writer puts down: a
    // settlement of 99 and a time of INT64_MIN.
    const std::vector<TCaseRecord> records = [&] {
        std::vector<TCaseRecord> r;
        QFile f(dir.filePath(QStringLiteral("cases.gar")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        for (qsizetype at = 0; at + 488 <= bytes.size(); at += 488) {
            TCaseRecord rec;
            std::memcpy(rec.bytes().data(), bytes.constData() + at, 488);
            r.push_back(rec);
        }
        return r;
    }();
    QByteArray b = whole;
    caselife::NewEntry closed = NewEntry::closed(Settlement::Replaced);
    closed.detail = 99;
    b += caselife::encodeEntry(10, 3, caselife::digestOf(records[3].view()), stampOn(day(2026, 12, 3)), closed);
    caselife::EntryStamp early = stampOn(day(2026, 12, 3));
    early.utcMillis = INT64_MIN;
    b += caselife::encodeEntry(11, 4, caselife::digestOf(records[4].view()), early,
                               NewEntry::closed(Settlement::Replaced));
    const auto end = caselife::io::encodeEnd(b.size());
    std::memcpy(b.data() + 48, end.data(), end.size());
    setJournalBytes(b);

    testing::CasesResult r = runCases({"status", caseFile()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(atService(), 10) << "neither close was applied";
    r = runCases({"check", caseFile()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("journal entry 10 (position 3): its values are none the program writes"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("journal entry 11 (position 4): its values"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace tamarek

namespace tamarek {
namespace {

// Every output refuses every file the cases are read from, by any name: the
// case file, its journal, a layout, a rules file; the file stays as it was.
TEST_F(CaseLifeCommands, NoOutputIsWrittenOverAFileItIsReadFrom) {
    write({caseOn(day(2026, 12, 1), QStringLiteral("Csere"), QStringLiteral("A"))});
    add(0, NewEntry::note(QStringLiteral("első")), day(2026, 12, 1));
    const QString rules = dir.filePath(QStringLiteral("case-rules.json"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAMAREK_SHARE_DIR "/case-rules.json"), rules));
    const QString layout = dir.filePath(QStringLiteral("Project1.rav"));
    {
        QFile f(layout);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{}");
    }
    const QString hardLink = dir.filePath(QStringLiteral("másik név.xlsx"));
    std::filesystem::create_hard_link(textPath(journal()), textPath(hardLink));
    const QByteArray journalBefore = journalBytes();

    std::vector<std::pair<QString, std::string>> outputs = {
        {journal(), "the case file's journal"},
        {hardLink, "the case file's journal"},
        {rules, "a rules file"},
        {layout, "a receipt layout"},
    };
    // On Windows QFile::link makes a shortcut, a file of its own that an
    // output replaces without touching the journal: the symbolic links are
    // the other systems'.
#ifndef _WIN32
    const QString symLink = dir.filePath(QStringLiteral("link.xlsx"));
    ASSERT_TRUE(QFile::link(journal(), symLink));
    outputs.push_back({symLink, "the case file's journal"});
#endif
    for (const auto& [target, what] : outputs) {
        const std::string t = target.toStdString();
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"list", "--xlsx", t, caseFile()},
              std::vector<std::string>{"find", "--name", "A", "--xlsx", t, caseFile()},
              std::vector<std::string>{"status", "--xlsx", t, caseFile()}}) {
            SCOPED_TRACE(::testing::PrintToString(args));
            const testing::CasesResult r = runCases(args);
            EXPECT_EQ(r.code, 2);
            EXPECT_EQ(r.err, "tamarek-cases: " + t + " is " + what + "; nothing is written over it\n");
        }
    }
    // report writes only a .pdf or .png: a link so named (a hard link on
    // Windows, as above).
    const QString pdfLink = dir.filePath(QStringLiteral("jelentés.pdf"));
#ifdef _WIN32
    std::filesystem::create_hard_link(textPath(journal()), textPath(pdfLink));
#else
    ASSERT_TRUE(QFile::link(journal(), pdfLink));
#endif
    const testing::CasesResult r = runCases({"report", "-o", pdfLink.toStdString(), caseFile()});
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err,
              "tamarek-cases: " + pdfLink.toStdString() + " is the case file's journal; nothing is written over it\n");
    EXPECT_EQ(journalBytes(), journalBefore);
    QFile copied(rules), shipped(QStringLiteral(TAMAREK_SHARE_DIR "/case-rules.json"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly) && shipped.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), shipped.readAll());
}

}  // namespace
}  // namespace tamarek

#ifndef _WIN32
namespace tamarek {
namespace {

// A journal that is a named pipe or a folder is refused unread by every
// command, naming the journal; a pipe would hold the reader up for good.
TEST_F(CaseLifeCommands, AJournalThatIsNoRegularFileIsRefusedNamingIt) {
    write({caseOn(day(2026, 12, 1), QStringLiteral("Csere"), QStringLiteral("A"))});
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "fifo" : "folder");
        if (fifo)
            ASSERT_EQ(::mkfifo(journal().toUtf8().constData(), 0600), 0);
        else
            ASSERT_TRUE(QDir().mkdir(journal()));
        const std::string refused =
            "cases.naplo is not a regular file (a folder, a named pipe or a device), so it is no journal. It is "
            "left as it is.";
        testing::CasesResult r = runCases({"status", caseFile()});
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, "tamarek-cases: " + refused + "\n");
        r = runCases({"check", caseFile()});
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.out.find("journal: " + refused), std::string::npos) << r.out;
        r = runCases({"event", "--position", "0", "note", "--text", "x", caseFile()});
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, "tamarek-cases: " + refused + " Nothing was added.\n");
        ASSERT_TRUE(QFile::remove(journal()) || QDir().rmdir(journal()));
    }
}

}  // namespace
}  // namespace tamarek
#endif

namespace tamarek {
namespace {

// A warranty that ends on 15 March 2027, a holiday, is rolled to the 16th
// by a calendar that does not know 2027's moved days: marked as such. With
// every deadline in a known year, nothing is said.
TEST_F(CaseLifeCommands, AWarrantyEndRolledInAnUnknownYearIsMarkedAndTheNoteIsSaidOnce) {
    std::vector<CaseFields> cases = {caseOn(day(2026, 12, 1), QStringLiteral("Csere"), QStringLiteral("A")),
                                     caseOn(day(2026, 12, 1), QStringLiteral("Csere"), QStringLiteral("B"))};
    cases[0].vasarlasido = QStringLiteral("2026.03.15");
    cases[0].ar = QStringLiteral("24 990 Ft");
    write(cases);
    qputenv("TAMAREK_TODAY", "2026-12-01");
    testing::CasesResult r = runCases({"status", caseFile()});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto rows = rowsOf(r.out);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1][23], "2027-03-16");
    EXPECT_EQ(rows[1][27], "no");
    EXPECT_EQ(rows[2][27], "yes");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("note: the deadlines after 2026 count the public holidays"), std::string::npos);

    write({cases[1]});
    r = runCases({"status", caseFile()});
    EXPECT_EQ(r.err, "");
}

}  // namespace
}  // namespace tamarek

#ifndef _WIN32
namespace tamarek {
namespace {

// A case file whose name is not UTF-8 (as an old share writes it, in
// Latin-2) is reported as every other command reads it.
TEST_F(CaseLifeCommands, TheReportTakesACaseFileWhoseNameIsNotUtf8) {
    write({caseOn(day(2026, 12, 1), QStringLiteral("Csere"), QStringLiteral("A"))});
    const std::string latin2 = dir.path().toStdString() + "/garanci\xe1lis_\xfcgyek.gar";
    std::filesystem::copy_file(caseFile(), std::filesystem::path(latin2));
    const std::string pdf = dir.filePath(QStringLiteral("r.pdf")).toStdString();
    const testing::CasesResult r = runCases({"report", "-o", pdf, latin2});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_GT(QFileInfo(QString::fromStdString(pdf)).size(), 0);
}

}  // namespace
}  // namespace tamarek
#endif
