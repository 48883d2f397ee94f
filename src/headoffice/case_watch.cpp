#include "headoffice/case_watch.h"

#include "caselife/journal.h"
#include "headoffice/case_sync.h"
#include "headoffice/central_schema.h"
#include "headoffice/database_connection.h"
#include "headoffice/file_watch.h"
#include "headoffice/stop_signal.h"
#include "store/case_file.h"
#include "store/errors.h"
#include "store/translation.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace tamarek::headoffice {
namespace {

enum class State { Starting, Watching, DatabaseAway, FileAway };

// The watch's lines in the user's language.
QString said(const char* text) { return translate("sync", text); }
QString text(const std::string& s) { return QString::fromStdString(s); }

// One watching sync: its connection, what it last said and how long it
// waits before the next attempt. wholeRecordsIn() tells whether the file has
// grown without opening it; the sync itself says why a file cannot be read.
class Watch {
public:
    Watch(const WatchSettings& s, const StopSignal& stop, std::ostream& out)
        : s_(s), stop_(stop), out_(out), files_(s.caseFile), backoff_(s.firstBackoff) {}

    void run() {
        while (!stop_.requested()) {
            if (!step()) {
                stop_.sleepFor(backoff_);
                backoff_ = std::min(backoff_ * 2, s_.maxBackoff);
                continue;
            }
            backoff_ = s_.firstBackoff;
            state_ = State::Watching;
            if (!announced_) {
                say(said(QT_TRANSLATE_NOOP("sync", "watching %1 for desk %2")).arg(text(s_.shownFile), text(s_.desk)));
                announced_ = true;
            }
            files_.waitForChange(s_.periodicCheck, stop_);
        }
        if (const std::optional<std::int64_t> held = heldAtStop())
            say(said(QT_TRANSLATE_NOOP("sync", "stopped; %1 held for desk %2"))
                    .arg(QString::number(*held), text(s_.desk)));
        else
            say(said(QT_TRANSLATE_NOOP("sync",
                                       "stopped before the first sync; the cases held for desk %1 are not "
                                       "known"))
                    .arg(text(s_.desk)));
    }

private:
    // One attempt: connect when needed, sync when the file has grown (or on
    // any doubt). False when it has to be tried again.
    bool step() {
        try {
            if (!db_ || !db_->alive()) {
                db_.reset();
                auto db = std::make_unique<DatabaseConnection>(s_.conninfo);
                ensureSchema(*db);
                db_ = std::move(db);
                synced_ = false;
            }
            const auto records = wholeRecordsIn(s_.caseFile);
            // An entry added to the journal changes its size. It is confirmed
            // only once the journal's header says where the entries end, a
            // moment later and at the same size: a sync that found bytes past
            // the entries it could send looks once more, and if they are
            // still there they are a torn write, which the next entry
            // overwrites.
            std::error_code noJournal;
            const auto journalSize = std::filesystem::file_size(caselife::journalPathFor(s_.caseFile), noJournal);
            const std::uintmax_t journal = noJournal ? 0 : journalSize;
            const bool journalSettled = journal == journalSize_ &&
                                        (journal <= static_cast<std::uintmax_t>(journalEnd_) || lookedAgain_);
            if (synced_ && records && *records == held_ && journalSettled) return true;
            const SyncResult r = syncCases(*db_, s_.desk, s_.caseFile, [this] { return stop_.requested(); });
            if (state_ == State::DatabaseAway) say(said(QT_TRANSLATE_NOOP("sync", "database reachable again")));
            if (state_ == State::FileAway) say(said(QT_TRANSLATE_NOOP("sync", "the case file can be read again")));
            held_ = r.held;
            lookedAgain_ = journal == journalSize_;
            journalSize_ = journal;
            journalEnd_ = r.journalEnd;
            if (r.sent > 0 || r.entriesSent > 0 || !announced_) say(text(describe(r, s_.desk)));
            synced_ = true;
            everSynced_ = true;
            return true;
        } catch (const SyncStopped&) {
            // Abandoned between two chunks: the loop ends on the stop, and
            // says what the database still holds.
            return false;
        } catch (const DatabaseError& e) {
            // A refusal that will refuse again ends the watch, so that the
            // service shows as failed and a person looks.
            if (!e.mayPassLater()) throw;
            const bool lost = e.kind() == DatabaseError::Kind::Connection;
            if (lost) db_.reset();
            // The error names what was refused: it is said as it stands.
            enter(State::DatabaseAway, said(lost ? QT_TRANSLATE_NOOP("sync", "database unreachable: %1; trying again")
                                                 : QT_TRANSLATE_NOOP("sync", "%1; trying again"))
                                           .arg(text(e.what())));
        } catch (const IoError& e) {
            enter(State::FileAway, said(QT_TRANSLATE_NOOP("sync", "cannot read the case file %1: %2; trying again"))
                                       .arg(text(s_.shownFile), e.text()));
        }
        return false;
    }

    // What the database holds for the desk: the last sync's count, or before
    // the first one what the database says, when it can still be asked.
    std::optional<std::int64_t> heldAtStop() {
        if (everSynced_) return held_;
        if (!db_ || !db_->alive()) return std::nullopt;
        try {
            const QueryResult r = db_->exec("SELECT sent FROM desks WHERE desk = $1", {{s_.desk}}, true);
            return r.rows() == 1 ? r.bigint(0, 0) : 0;
        } catch (const DatabaseError&) {
            return std::nullopt;
        }
    }

    void enter(State state, const QString& line) {
        if (state_ == state) return;
        state_ = state;
        say(line);
    }

    void say(const QString& line) { out_ << line.toStdString() << std::endl; }

    const WatchSettings& s_;
    const StopSignal& stop_;
    std::ostream& out_;
    FileWatch files_;
    std::unique_ptr<DatabaseConnection> db_;
    State state_ = State::Starting;
    std::chrono::milliseconds backoff_;
    std::int64_t held_ = 0;
    std::uintmax_t journalSize_ = 0;  // the journal's size at the last sync
    std::int64_t journalEnd_ = 0;     // where the entries held end in it
    bool lookedAgain_ = false;        // the last sync was the second at that size
    bool synced_ = false;             // held_ is what the database holds
    bool everSynced_ = false;         // held_ was set by a sync
    bool announced_ = false;          // the first sync is done and said
};

}  // namespace

void watchCases(const WatchSettings& settings, const StopSignal& stop, std::ostream& out) {
    // A mistyped server may be one that is down, but a string libpq cannot
    // read never becomes readable: that ends the watch before it starts.
    requireValidConnectionString(settings.conninfo);
    Watch(settings, stop, out).run();
}

}  // namespace tamarek::headoffice
