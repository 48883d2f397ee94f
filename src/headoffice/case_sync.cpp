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

void sendWhenFull(DatabaseConnection& db, CaseCopyEncoder& rows) {
    if (rows.pending() < kCopyChunk) return;
    db.copyData(rows.data().data(), rows.pending());
    rows.clear();
}

// The rows still pending, then the end of the COPY.
void endCopy(DatabaseConnection& db, CaseCopyEncoder& rows) {
    rows.finish();
    db.copyData(rows.data().data(), rows.pending());
    db.copyEnd();
}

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

void refuseMismatch(DatabaseConnection& db, const std::string& desk, std::int64_t position,
                    const std::uint8_t* fileRecord) {
    const std::string at = std::to_string(position);
    const QueryResult sent = db.exec("SELECT record FROM cases WHERE desk = $1 AND position = $2", {{desk}, {at}},
                                     true);
    QString what = said(QT_TRANSLATE_NOOP("sync", "its bytes are not those sent"));
    if (sent.rows() == 1 && sent.bytes(0, 0).size() == kRecordSize)
        what = said(QT_TRANSLATE_NOOP("sync", "it differs from the record sent in %1"))
                   .arg(text(
                       differingFields(fileRecord, reinterpret_cast<const std::uint8_t*>(sent.bytes(0, 0).data()))));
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
    std::int64_t deadlinesSent = 0;  // the cases whose deadlines are held, from position 0
};

DeskState lockDesk(DatabaseConnection& db, const std::string& desk) {
    db.exec("INSERT INTO desks (desk) VALUES ($1) ON CONFLICT (desk) DO NOTHING", {{desk}});
    // The row lock: a second sync of this desk waits here until the first
    // has committed, and then reads the count that one left.
    const QueryResult row = db.exec(
        "SELECT sent, last_digest, events_sent, events_end, last_event_digest, deadlines_sent FROM desks"
        " WHERE desk = $1 FOR UPDATE",
        {{desk}}, true);
    DeskState state;
    state.sent = row.bigint(0, 0);
    if (!row.isNull(0, 1)) state.lastDigest = std::string(row.bytes(0, 1));
    state.eventsSent = row.bigint(0, 2);
    state.eventsEnd = row.bigint(0, 3);
    if (!row.isNull(0, 4)) state.lastEventDigest = std::string(row.bytes(0, 4));
    state.deadlinesSent = row.bigint(0, 5);
    return state;
}

// Refuses a file that does not continue what was sent. Leaves the file
// positioned at the first record to send; returns the whole records it holds,
// counted once for the check and for the decision to send.
std::int64_t requireContinuation(DatabaseConnection& db, const std::string& desk, const DeskState& state,
                                 CaseFile& file, TCaseRecord& buffer) {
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
            refuseMismatch(db, desk, state.sent - 1, buffer.bytes().data());
    }
    return count;
}

// COPYs every whole record from the file's position on; returns the
// position after the last one sent. The last record sent is left in `buffer`.
std::int64_t sendRecords(DatabaseConnection& db, const std::string& desk, CaseFile& file, TCaseRecord& buffer) {
    db.copyBegin(copyCasesSql().c_str());
    CaseCopyEncoder rows(desk);
    std::int64_t position = file.position();
    file.scan(buffer, [&](const RecordView& r) {
        rows.addRow(position++, r);
        sendWhenFull(db, rows);
    });
    endCopy(db, rows);
    return position;
}

// Sends what the program works out of each case from position `from` up to
// `to`, the cases this sync holds: the due dates, which depend only on the
// record, the rules and the working days, so they are sent once, beside the
// case. A case saved since the cases were read waits for the next sync with
// its deadlines. The database's view adds what the journal says
// (docs/head-office.md).
void sendDeadlines(DatabaseConnection& db, const std::string& desk, CaseFile& file, std::int64_t from, std::int64_t to,
                   const std::filesystem::path& caseFile) {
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
    db.copyBegin(copyDeadlinesSql().c_str());
    CaseCopyEncoder rows(desk);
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
        sendWhenFull(db, rows);
    });
    endCopy(db, rows);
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
// journal's own digest of the case against the case's bytes. Entries of one
// case follow each other closely, so the last case read is kept.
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
    std::optional<std::string> lastDigest;
};

// COPYs the journal's entries from the first one not held on, after checking
// that the journal continues what was sent: it reaches at least as far as
// the entries held, and the last entry held is still there, byte for byte.
// Only confirmed entries are read; a write under way waits for the next sync.
JournalSent sendJournal(DatabaseConnection& db, const std::string& desk, const DeskState& state, CaseFile& file,
                        std::int64_t caseCount, const std::filesystem::path& caseFile) {
    const caselife::JournalReader journal(caseFile);
    JournalSent sent{state.eventsSent, state.eventsEnd, state.lastEventDigest};
    caselife::JournalReader::Range range;
    std::optional<std::int64_t> lastStart;
    if (state.eventsSent > 0) {
        const QueryResult last = db.exec("SELECT journal_offset FROM case_events WHERE desk = $1 AND entry = $2",
                                         {{desk}, {std::to_string(state.eventsSent - 1)}}, true);
        if (last.rows() == 1) lastStart = range.from = last.bigint(0, 0);
    }
    CaseMatcher cases(file, caseCount);
    CaseCopyEncoder rows(desk);
    bool copying = false;
    bool lastSeen = state.eventsSent == 0;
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
                if (!copying) {
                    db.copyBegin(copyEventsSql().c_str());
                    copying = true;
                }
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
                sent.lastDigest = sha256(frame, frameSize);
                sendWhenFull(db, rows);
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
    if (copying) {
        endCopy(db, rows);
    }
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
                             .toStdString());
}

SyncResult syncCases(DatabaseConnection& db, const std::string& desk, const std::filesystem::path& caseFile) {
    // Opened before the transaction, so a missing file costs the server nothing.
    CaseFile file;
    file.bind(caseFile);
    file.openForReading();
    try {
        db.run("BEGIN");
        const DeskState state = lockDesk(db, desk);
        TCaseRecord buffer;
        const std::int64_t count = requireContinuation(db, desk, state, file, buffer);
        std::int64_t held = state.sent;
        std::optional<std::string> lastDigest = state.lastDigest;
        if (count > state.sent) {
            held = sendRecords(db, desk, file, buffer);
            lastDigest = digestOf(buffer.bytes().data());
        }
        // Deadlines lag the cases only in tables migrated from a version
        // without them: then this desk's first sync sends all of them.
        if (afterCasesSent) afterCasesSent();
        if (held > state.deadlinesSent) sendDeadlines(db, desk, file, state.deadlinesSent, held, caseFile);
        const JournalSent journal = sendJournal(db, desk, state, file, held, caseFile);
        file.close();
        if (held != state.sent || held != state.deadlinesSent || journal.entries != state.eventsSent) {
            // A digest is never empty: an empty one stands for none yet.
            const std::string heldText = std::to_string(held);
            const std::string entriesText = std::to_string(journal.entries);
            const std::string endText = std::to_string(journal.end);
            db.exec(
                "UPDATE desks SET sent = $2, deadlines_sent = $2, events_sent = $3, events_end = $4,"
                " last_digest = nullif($5, ''::bytea), last_event_digest = nullif($6, ''::bytea),"
                " updated_at = now() WHERE desk = $1",
                {{desk},
                 {heldText},
                 {entriesText},
                 {endText},
                 Param::bytes(lastDigest.value_or(std::string())),
                 Param::bytes(journal.lastDigest.value_or(std::string()))});
            // Heard at the commit by whoever listens (the head office's pages).
            db.exec("SELECT pg_notify('tamarek_sync', $1)", {{desk}});
        }
        db.run("COMMIT");
        return {held - state.sent, held, journal.entries - state.eventsSent, journal.entries, journal.end};
    } catch (...) {
        db.abandon();
        throw;
    }
}

}  // namespace tamarek::headoffice
