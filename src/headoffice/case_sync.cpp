#include "headoffice/case_sync.h"

#include "caselife/case_digest.h"
#include "caselife/deadlines.h"
#include "caselife/journal.h"
#include "caselife/journal_reader.h"
#include "caselife/life_data.h"
#include "headoffice/case_copy_encoder.h"
#include "headoffice/central_schema.h"
#include "headoffice/database_connection.h"
#include "store/case_file.h"
#include "store/translation.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <cstring>
#include <optional>

namespace tamarek::headoffice {
namespace {

// COPY data goes to libpq in pieces of about this size, so memory stays flat
// however many cases a first sync sends.
constexpr std::size_t kCopyChunk = 256 * 1024;
constexpr std::size_t kMaxDeskId = 64;

// How the rows reach their table: straight, for a login the tables' policies
// do not bind (the owner), or through the session's own table for a desk's
// login, which COPY may not fill a table with row-level security for.
enum class Route { Straight, ThroughIncoming };

// Through the session's table the rows go in batches of about this size:
// the table then stays within the server's buffers for temporary tables
// (8 MB by default) and is never written to its disk.
constexpr std::size_t kIncomingBatch = 4 * 1024 * 1024;

// The rows of one table in one sync, encoded by one encoder and sent in
// pieces as they are made.
class RowSender {
public:
    RowSender(DatabaseConnection& db, std::string_view desk, RowTable table, Route route, const StopRequested& stop)
        : db_(db), desk_(desk), table_(table), route_(route), stop_(stop), rows_(desk) {
        if (route_ == Route::ThroughIncoming) db_.run(createIncomingSql(table_).c_str());
        begin();
    }
    CaseCopyEncoder& rows() { return rows_; }
    // After each row.
    void rowDone() {
        if (rows_.pending() < kCopyChunk) return;
        send();
        // Between two chunks, as psql cancels a COPY: the caller abandons
        // the transaction, and the server drops what it took of it.
        if (stop_ && stop_()) throw SyncStopped("stopped while sending");
        if (route_ == Route::ThroughIncoming && batch_ >= kIncomingBatch) {
            endBatch();
            db_.run(truncateSql().c_str());
            rows_ = CaseCopyEncoder(desk_);
            begin();
        }
    }
    // The rows still pending, then the end of the COPY.
    void finish() { endBatch(); }

private:
    void begin() {
        batch_ = 0;
        if (route_ == Route::ThroughIncoming) {
            db_.copyBegin(copyIncomingSql(table_).c_str());
            return;
        }
        const std::string& sql = table_ == RowTable::Cases    ? copyCasesSql()
                                 : table_ == RowTable::Events ? copyEventsSql()
                                                              : copyDeadlinesSql();
        db_.copyBegin(sql.c_str());
    }
    void send() {
        db_.copyData(rows_.data().data(), rows_.pending());
        batch_ += rows_.pending();
        rows_.clear();
    }
    void endBatch() {
        rows_.finish();
        send();
        db_.copyEnd();
        if (route_ == Route::ThroughIncoming) db_.run(moveIncomingSql(table_).c_str());
    }
    std::string truncateSql() const {
        const std::string& copy = copyIncomingSql(table_);  // "COPY pg_temp.incoming_x (...) ..."
        return "TRUNCATE " + copy.substr(5, copy.find(' ', 5) - 5);
    }

    DatabaseConnection& db_;
    std::string desk_;
    RowTable table_;
    Route route_;
    const StopRequested& stop_;
    CaseCopyEncoder rows_;
    std::size_t batch_ = 0;  // bytes sent in this COPY
};

std::string sha256(const std::uint8_t* bytes, std::size_t size) {
    const QByteArray d = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size)), QCryptographicHash::Sha256);
    return std::string(d.constData(), static_cast<std::size_t>(d.size()));
}

std::string digestOf(const std::uint8_t* record) { return sha256(record, kRecordSize); }

// The sync's words in the user's language, as the command line prints them.
QString said(const char* text) { return translate("sync", text); }
QString number(std::int64_t n) { return QString::number(n); }
QString text(const std::string& s) { return QString::fromStdString(s); }

QString missingPositions(std::int64_t count, std::int64_t sent) {
    if (sent - count == 1) return said(QT_TRANSLATE_NOOP("sync", "position %1 is missing")).arg(count);
    return said(QT_TRANSLATE_NOOP("sync", "positions %1 to %2 are missing")).arg(number(count), number(sent - 1));
}

// The fields in which two records differ, for a refusal the shop can act on.
// (A record differs somewhere: its digest did not match.)
std::string differingFields(const std::uint8_t* file, const std::uint8_t* sent) {
    const RecordView a(file);
    const RecordView b(sent);
    std::string names;
    for (const CaseField& f : kCaseFields) {
        // A text is what its length byte covers; the bytes after it do not count.
        const auto x = f.kind == FieldKind::Text ? a.rawText(f) : std::span(file + f.offset, f.size);
        const auto y = f.kind == FieldKind::Text ? b.rawText(f) : std::span(sent + f.offset, f.size);
        if (x.size() == y.size() && std::memcmp(x.data(), y.data(), x.size()) == 0) continue;
        names += (names.empty() ? "" : ", ") + std::string(f.name);
    }
    return names.empty() ? said(QT_TRANSLATE_NOOP("sync", "only the bytes outside its fields")).toStdString() : names;
}

void refuseMismatch(const std::string& desk, std::int64_t position, const std::uint8_t* fileRecord,
                    const std::optional<std::string>& sent) {
    const std::string at = std::to_string(position);
    QString what = said(QT_TRANSLATE_NOOP("sync", "its bytes are not those sent"));
    if (sent && sent->size() == kRecordSize)
        what = said(QT_TRANSLATE_NOOP("sync", "it differs from the record sent in %1"))
                   .arg(text(differingFields(fileRecord, reinterpret_cast<const std::uint8_t*>(sent->data()))));
    throw SyncRefused(said(QT_TRANSLATE_NOOP("sync",
                                             "desk %1: the case file does not continue what was sent: the record at "
                                             "position %2 is not the one sent (%3); nothing was sent"))
                          .arg(text(desk), text(at), what)
                          .toStdString());
}

// What the database holds for the desk, read under the desk's row lock.
struct DeskState {
    std::int64_t sent = 0;
    std::optional<std::string> lastDigest;
    std::int64_t eventsSent = 0;  // the journal's entries held
    std::int64_t eventsEnd = 0;   // where the last entry held ends in the journal
    std::optional<std::string> lastEventDigest;
    std::int64_t deadlinesSent = 0;               // the cases whose deadlines are held, from position 0
    std::optional<std::string> lastRecord;        // the record held at sent - 1
    std::optional<std::int64_t> lastEntryOffset;  // where the last entry held starts in the journal
    Route route = Route::Straight;
};

// The desk's row, locked: a second sync of this desk waits until the first
// has committed, and then reads what that one left. The database refuses a
// desk that the session's login is not bound to.
DeskState lockDesk(DatabaseConnection& db, const std::string& desk) {
    const QueryResult row = db.exec(
        "SELECT sent, last_digest, events_sent, events_end, last_event_digest, deadlines_sent, last_record,"
        " last_entry_offset, row_security_active('cases') FROM tamarek_begin_sync($1)",
        {{desk}}, true);
    DeskState state;
    state.sent = row.bigint(0, 0);
    if (!row.isNull(0, 1)) state.lastDigest = std::string(row.bytes(0, 1));
    state.eventsSent = row.bigint(0, 2);
    state.eventsEnd = row.bigint(0, 3);
    if (!row.isNull(0, 4)) state.lastEventDigest = std::string(row.bytes(0, 4));
    state.deadlinesSent = row.bigint(0, 5);
    if (!row.isNull(0, 6)) state.lastRecord = std::string(row.bytes(0, 6));
    if (!row.isNull(0, 7)) state.lastEntryOffset = row.bigint(0, 7);
    if (row.bytes(0, 8) == std::string_view("\1", 1)) state.route = Route::ThroughIncoming;
    return state;
}

// Refuses a file that does not continue what was sent. Leaves the file
// positioned at the first record to send; returns the whole records it holds,
// counted once for the check and for the decision to send.
std::int64_t requireContinuation(const std::string& desk, const DeskState& state, CaseFile& file, TCaseRecord& buffer) {
    const std::int64_t count = file.count();
    if (count < state.sent)
        throw SyncRefused(said(count == 1 ? QT_TRANSLATE_NOOP("sync",
                                                              "desk %1: the case file does not continue what was "
                                                              "sent: it holds %2 whole record but %3 were sent, so %4 "
                                                              "from it; nothing was sent")
                                          : QT_TRANSLATE_NOOP("sync",
                                                              "desk %1: the case file does not continue what was "
                                                              "sent: it holds %2 whole records but %3 were sent, so "
                                                              "%4 from it; nothing was sent"))
                              .arg(text(desk), number(count), number(state.sent), missingPositions(count, state.sent))
                              .toStdString());
    if (state.sent > 0) {
        file.seek(state.sent - 1);
        file.read(buffer);
        if (digestOf(buffer.bytes().data()) != state.lastDigest)
            refuseMismatch(desk, state.sent - 1, buffer.bytes().data(), state.lastRecord);
    }
    return count;
}

// COPYs every whole record from the file's position on; returns the
// position after the last one sent. The last record sent is left in `buffer`.
// `count` is the file's record count, for the progress.
std::int64_t sendRecords(DatabaseConnection& db, const std::string& desk, Route route, CaseFile& file,
                         TCaseRecord& buffer, std::int64_t count, const StopRequested& stop,
                         const SyncProgress& progress) {
    constexpr std::int64_t kProgressEvery = 16384;
    RowSender rows(db, desk, RowTable::Cases, route, stop);
    const std::int64_t from = file.position();
    std::int64_t position = from;
    file.scan(buffer, [&](const RecordView& r) {
        rows.rows().addRow(position++, r);
        rows.rowDone();
        if (progress && (position - from) % kProgressEvery == 0) progress(position - from, count - from);
    });
    rows.finish();
    return position;
}

// Sends what the program works out of each case from position `from` up to
// `to`, the cases this sync holds: the due dates, which depend only on the
// record, the rules and the working days, so they are sent once, beside the
// case. A case saved since the cases were read waits for the next sync with
// its deadlines. The database's view adds what the journal says
// (docs/head-office.md).
void sendDeadlines(DatabaseConnection& db, const std::string& desk, Route route, CaseFile& file, std::int64_t from,
                   std::int64_t to, const std::filesystem::path& caseFile, const StopRequested& stop) {
    std::optional<caselife::LifeData> data;
    try {
        data = caselife::loadLifeData(caseFile);
    } catch (const caselife::RulesError& e) {
        // A rules file edited by hand that no longer reads: a person mends it.
        throw SyncRefused(
            said(QT_TRANSLATE_NOOP("sync", "desk %1: %2; nothing was sent")).arg(text(desk), e.text()).toStdString());
    }
    const caselife::CaseRules& rules = data->rules;
    const caselife::WorkingCalendar& calendar = data->calendar;
    const caselife::CaseLife noLife;
    RowSender sender(db, desk, RowTable::Deadlines, route, stop);
    CaseCopyEncoder& rows = sender.rows();
    std::int64_t position = from;
    TCaseRecord buffer;
    file.seek(from);
    file.scan(buffer, [&](const RecordView& r) {
        if (position >= to) return;
        const caselife::CaseDeadlines d = caselife::deadlinesOf(r, noLife, rules, calendar, 0);
        rows.beginRow(8);
        rows.putDesk();
        rows.putBigint(position++);
        d.answer ? rows.putDay(d.answer->due) : rows.putNull();
        d.repair ? rows.putDay(d.repair->due) : rows.putNull();
        d.quickReplacement ? rows.putBool(*d.quickReplacement) : rows.putNull();
        d.warranty == caselife::Warranty::Ends ? rows.putDay(d.warrantyEnd) : rows.putNull();
        d.claimAfterWarranty ? rows.putBool(*d.claimAfterWarranty) : rows.putNull();
        rows.putBool((!d.answer || d.answer->calendarKnown) && (!d.repair || d.repair->calendarKnown));
        sender.rowDone();
    });
    sender.finish();
}

[[noreturn]] void refuseJournal(const std::string& desk, const QString& why) {
    throw SyncRefused(
        said(QT_TRANSLATE_NOOP("sync", "desk %1: the journal does not continue what was sent: %2; nothing was sent"))
            .arg(text(desk), why)
            .toStdString());
}

[[noreturn]] void refuseLastEntry(const std::string& desk, std::int64_t entry) {
    refuseJournal(
        desk,
        said(QT_TRANSLATE_NOOP("sync", "the entry sent last (entry %1) is not the one there")).arg(number(entry)));
}

// Whether an entry is about the case the file holds at its position: the
// journal's own digest of the case against the case's bytes, for a case the
// database holds in this transaction (below `count`; the file's bytes there
// are the ones held, as the file only grows and its last record sent was
// checked). Entries of one case follow each other closely, so the last case
// read is kept.
class CaseMatcher {
public:
    CaseMatcher(CaseFile& file, std::int64_t count) : file_(file), count_(count) {}
    bool matches(const caselife::EntryView& e) {
        const std::int64_t p = e.casePosition();
        if (p < 0 || p >= count_) return false;
        if (p != at_) {
            file_.seek(p);
            file_.read(buffer_);
            digest_ = caselife::digestOf(buffer_.view());
            at_ = p;
        }
        return digest_ == e.caseDigest();
    }

private:
    CaseFile& file_;
    std::int64_t count_;
    std::int64_t at_ = -1;
    TCaseRecord buffer_;
    caselife::CaseDigest digest_;
};

struct JournalSent {
    std::int64_t entries = 0;  // held after this sync
    std::int64_t end = 0;
    std::string damage;  // the journal's damage report, when it has one
};

// COPYs the journal's entries from the first one not held on, after checking
// that the journal continues what was sent: it reaches at least as far as
// the entries held, and the last entry held is still there, byte for byte.
// Only confirmed entries are read; a write under way waits for the next sync.
JournalSent sendJournal(DatabaseConnection& db, const std::string& desk, const DeskState& state, CaseFile& file,
                        std::int64_t caseCount, const std::filesystem::path& caseFile, const StopRequested& stop) {
    const caselife::JournalReader journal(caseFile);
    JournalSent sent{state.eventsSent, state.eventsEnd, {}};
    caselife::JournalReader::Range range;
    const std::optional<std::int64_t> lastStart = state.eventsSent > 0 ? state.lastEntryOffset : std::nullopt;
    if (lastStart) range.from = *lastStart;
    CaseMatcher cases(file, caseCount);
    std::optional<RowSender> sender;  // from the first entry to send on
    bool lastSeen = state.eventsSent == 0;
    // An entry about a case this sync does not hold (saved at the desk after
    // the cases were read) waits, and every entry after it, for the sync
    // that sends the case: the entries are numbered in journal order.
    bool waiting = false;
    caselife::JournalScan scan;
    try {
        scan = journal.scan(
            [&](const caselife::EntryView& e) {
                const std::uint8_t* frame = e.body() - caselife::format::kFrameLengthSize;
                const std::size_t frameSize = e.bodySize() + caselife::format::kFrameOverhead;
                if (!lastSeen) {
                    // The first entry read is the last one held.
                    if (!lastStart || e.offset() != *lastStart || sha256(frame, frameSize) != state.lastEventDigest)
                        refuseLastEntry(desk, state.eventsSent - 1);
                    lastSeen = true;
                    return;
                }
                if (waiting || e.casePosition() >= caseCount) {
                    waiting = true;
                    return;
                }
                if (!sender) sender.emplace(db, desk, RowTable::Events, state.route, stop);
                CaseCopyEncoder& rows = sender->rows();
                rows.beginRow(15);
                rows.putDesk();
                rows.putBigint(sent.entries++);
                rows.putBigint(e.offset());
                rows.putBigint(e.casePosition());
                rows.putBool(cases.matches(e));
                rows.putBigint(e.sequence());
                rows.putTimestamp(e.utcMillis());
                rows.putSmallint(e.offsetMinutes());
                rows.putUtf8(e.clerkUtf8());
                rows.putSmallint(static_cast<std::int16_t>(e.kind()));
                rows.putSmallint(e.detail());
                rows.putUtf8(e.firstUtf8());
                rows.putUtf8(e.secondUtf8());
                e.kind() == caselife::EntryKind::Correction ? rows.putBigint(e.voids()) : rows.putNull();
                rows.putBytes(std::string_view(reinterpret_cast<const char*>(frame), frameSize));
                sent.end = e.offset() + static_cast<std::int64_t>(frameSize);
                sender->rowDone();
            },
            range);
    } catch (const caselife::JournalError& e) {
        // Another case file's journal, or no journal at all: no retry mends it.
        throw SyncRefused(
            said(QT_TRANSLATE_NOOP("sync", "desk %1: %2; nothing was sent")).arg(text(desk), e.text()).toStdString());
    }
    if (state.eventsSent > 0 && (!scan.exists || scan.end < state.eventsEnd))
        refuseJournal(desk,
                      said(QT_TRANSLATE_NOOP("sync", "it ends at byte %1 but %2 entries up to byte %3 were sent"))
                          .arg(number(scan.exists ? scan.end : 0), number(state.eventsSent), number(state.eventsEnd)));
    if (!lastSeen) refuseLastEntry(desk, state.eventsSent - 1);
    if (const auto damage = caselife::damageReport(scan, journal.path())) sent.damage = damage->toStdString();
    if (sender) sender->finish();
    return sent;
}

}  // namespace

std::function<void()> afterCasesSent;

std::string deskIdProblem(const std::string& desk) {
    if (desk.empty()) return said(QT_TRANSLATE_NOOP("sync", "the desk ID is empty")).toStdString();
    if (desk.size() > kMaxDeskId)
        return said(QT_TRANSLATE_NOOP("sync", "the desk ID is longer than %1 bytes")).arg(kMaxDeskId).toStdString();
    for (unsigned char c : desk)
        if (c < 0x20 || c == 0x7F)
            return said(QT_TRANSLATE_NOOP("sync", "the desk ID holds a control character")).toStdString();
    // The server takes texts in UTF-8 only, and would refuse every sync.
    if (!QByteArrayView(desk.data(), static_cast<qsizetype>(desk.size())).isValidUtf8())
        return said(QT_TRANSLATE_NOOP("sync", "the desk ID is not valid UTF-8")).toStdString();
    return {};
}

std::string describe(const SyncResult& result, const std::string& desk) {
    return said(result.sent == 1 ? QT_TRANSLATE_NOOP("sync", "sent %1 case; %2 held for desk %3")
                                 : QT_TRANSLATE_NOOP("sync", "sent %1 cases; %2 held for desk %3"))
               .arg(number(result.sent), number(result.held), text(desk))
               .toStdString() +
           (result.entriesHeld == 0
                ? std::string()
                : "\n" + said(result.entriesSent == 1
                                  ? QT_TRANSLATE_NOOP("sync", "sent %1 journal entry; %2 held for desk %3")
                                  : QT_TRANSLATE_NOOP("sync", "sent %1 journal entries; %2 held for desk %3"))
                             .arg(number(result.entriesSent), number(result.entriesHeld), text(desk))
                             .toStdString()) +
           (result.journalDamage.empty() ? std::string() : "\n" + result.journalDamage);
}

SyncResult syncCases(DatabaseConnection& db, const std::string& desk, const std::filesystem::path& caseFile,
                     const StopRequested& stop, const SyncProgress& progress) {
    // Opened before the transaction, so a missing file costs the server nothing.
    CaseFile file;
    file.bind(caseFile);
    file.openForReading();
    try {
        db.run("BEGIN");
        const DeskState state = lockDesk(db, desk);
        TCaseRecord buffer;
        const std::int64_t count = requireContinuation(desk, state, file, buffer);
        std::int64_t held = state.sent;
        if (count > state.sent) held = sendRecords(db, desk, state.route, file, buffer, count, stop, progress);
        // Deadlines lag the cases only in tables migrated from a version
        // without them: then this desk's first sync sends all of them.
        if (afterCasesSent) afterCasesSent();
        if (held > state.deadlinesSent)
            sendDeadlines(db, desk, state.route, file, state.deadlinesSent, held, caseFile, stop);
        const JournalSent journal = sendJournal(db, desk, state, file, held, caseFile, stop);
        file.close();
        // The bookkeeping follows from the rows held, and the database works
        // it out itself, so no sync can set it to anything else.
        if (held != state.sent || held != state.deadlinesSent || journal.entries != state.eventsSent) {
            db.exec("SELECT tamarek_end_sync($1)", {{desk}});
            // Heard at the commit by whoever listens (the head office's pages).
            db.exec("SELECT pg_notify('tamarek_sync', $1)", {{desk}});
        }
        db.run("COMMIT");
        return {held - state.sent, held,        journal.entries - state.eventsSent,
                journal.entries,   journal.end, journal.damage};
    } catch (...) {
        db.abandon();
        throw;
    }
}

}  // namespace tamarek::headoffice
