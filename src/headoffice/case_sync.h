// One sync of a desk's case file into the head office's database: the cases
// the database does not hold yet, sent in one transaction.
//
// Contracts:
// - Exactly once. The new rows and the desk's new count and digest are
//   committed together, under a row lock on the desk, so two syncs of one
//   desk at once send each case once between them, and a sync stopped at
//   any moment (killed, the server gone) leaves either all of its rows or
//   none; the next sync sends exactly the missing ones.
// - The file is opened for reading only and never locked; a save at the desk
//   is never held up. Only whole records are read, from the last one sent
//   on: a partial record at the end (a save under way or torn) waits for the
//   next sync.
// - The journal beside the case file goes in the same transaction, with the
//   same exactly-once bookkeeping: the entries held, where the last one ends
//   and its SHA-256. A journal that ends before that, or whose last entry
//   held is not the same bytes, is refused with SyncRefused; a desk without
//   a journal sends no entries, and one that appears later is sent whole.
// - A file that does not continue what was sent (fewer records than were
//   sent, or the last one sent is no longer the same bytes: an old backup,
//   another desk's file under this ID) is refused with SyncRefused, and
//   nothing is sent.
// - Database failures throw DatabaseError and case file failures IoError;
//   neither leaves a partial batch behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace tamarek::headoffice {

class DatabaseConnection;

// What no retry mends and a person has to look at: a file that does not
// continue what was sent, or a database whose tables are of another version
// (ensureSchema).
class SyncRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A stop asked for (SIGTERM, Ctrl+C, the service manager's stop) while a
// sync was sending: the sync abandoned its transaction between two chunks of
// rows, so the database holds what it held before it.
class SyncStopped : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Asked between chunks of rows; true when the sync is to stop.
using StopRequested = std::function<bool()>;

struct SyncResult {
    std::int64_t sent = 0;         // rows this sync added
    std::int64_t held = 0;         // rows the database now holds for the desk
    std::int64_t entriesSent = 0;  // the journal's entries this sync added
    std::int64_t entriesHeld = 0;  // the desk's journal entries the database now holds
    std::int64_t journalEnd = 0;   // where the entries held end in the journal
    std::string journalDamage;     // the journal's damage in one line (caselife::damageReport), or empty
};

// What a desk ID may be: 1 to 64 bytes of UTF-8 with no control characters. Returns
// the reason when it is not, or an empty text.
std::string deskIdProblem(const std::string& desk);

// Called, when set, in each sync after its cases are sent and before
// anything else is read from the files: a moment at which a test saves at
// the desk, as a clerk may at any moment.
extern std::function<void()> afterCasesSent;

// Told now and then, while the cases are sent, how many of them are, of how
// many this sync sends.
using SyncProgress = std::function<void(std::int64_t done, std::int64_t total)>;

// With `stop`, a long sync (a first one of a large file) asks it between
// chunks of rows and throws SyncStopped when it answers true.
SyncResult syncCases(DatabaseConnection& db, const std::string& desk, const std::filesystem::path& caseFile,
                     const StopRequested& stop = {}, const SyncProgress& progress = {});

// "sent 3 cases; 15 held for desk budapest-1", and once the desk has journal
// entries held, a second line "sent 2 journal entries; 40 held for desk
// budapest-1" (no line break at the end), and the journal's damage in one
// more line when it is damaged.
std::string describe(const SyncResult& result, const std::string& desk);

}  // namespace tamarek::headoffice
