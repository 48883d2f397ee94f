#include "headoffice/case_sync.h"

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

std::string digestOf(const std::uint8_t* record) {
    const QByteArray d = QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char*>(record), static_cast<qsizetype>(kRecordSize)),
        QCryptographicHash::Sha256);
    return std::string(d.constData(), static_cast<std::size_t>(d.size()));
}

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
};

DeskState lockDesk(DatabaseConnection& db, const std::string& desk) {
    db.exec("INSERT INTO desks (desk) VALUES ($1) ON CONFLICT (desk) DO NOTHING", {{desk}});
    // The row lock: a second sync of this desk waits here until the first
    // has committed, and then reads the count that one left.
    const QueryResult row = db.exec("SELECT sent, last_digest FROM desks WHERE desk = $1 FOR UPDATE", {{desk}}, true);
    DeskState state;
    state.sent = row.bigint(0, 0);
    if (!row.isNull(0, 1)) state.lastDigest = std::string(row.bytes(0, 1));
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
        if (rows.pending() >= kCopyChunk) {
            db.copyData(rows.data().data(), rows.pending());
            rows.clear();
        }
    });
    rows.finish();
    db.copyData(rows.data().data(), rows.pending());
    db.copyEnd();
    return position;
}

}  // namespace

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
        .toStdString();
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
        if (requireContinuation(db, desk, state, file, buffer) == state.sent) {
            db.run("COMMIT");
            return {0, state.sent};
        }
        const std::int64_t held = sendRecords(db, desk, file, buffer);
        file.close();
        db.exec("UPDATE desks SET sent = $2, last_digest = $3, updated_at = now() WHERE desk = $1",
                {{desk}, {std::to_string(held)}, Param::bytes(digestOf(buffer.bytes().data()))});
        db.run("COMMIT");
        return {held - state.sent, held};
    } catch (...) {
        db.abandon();
        throw;
    }
}

}  // namespace tamarek::headoffice
