// `sync --watch`: syncs a desk's case file, then keeps it synced until told
// to stop.
//
// It prints one line when something changes for the person watching the
// service's log, never one per attempt:
//   sent N cases; M held for desk ID      after the first sync and each batch
//   watching FILE for desk ID            once the first sync is done
//   database unreachable: REASON; ...    when the database goes away
//   the database refused ...; trying again  when it answers but will not
//                                        take them for now (a full disk, a
//                                        server starting or stopping)
//   cannot read the case file FILE: ...  when the file cannot be read
//   database reachable again             when it takes cases again (the batch follows)
//   the case file can be read again      when the file is back
//   stopped; M held for desk ID          after SIGTERM or SIGINT (or, when
//                                        no sync was done and the database
//                                        cannot be asked, "stopped before the
//                                        first sync; ...")
//
// While the database or the file cannot be reached it tries again with a
// growing pause (a quarter of a second, doubled up to `maxBackoff`). A file
// that does not continue what was sent, or tables of another version, end
// the watch with SyncRefused, and a statement the database refuses for good
// (a constraint, a missing privilege, bytes it will not take) with
// DatabaseError: none mends itself, and a person has to look.
#pragma once

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>

namespace tamarek::headoffice {

class StopSignal;

struct WatchSettings {
    std::string conninfo;
    std::string desk;
    std::filesystem::path caseFile;
    std::string shownFile;  // how the file is named in the lines above
    std::chrono::milliseconds periodicCheck{2000};
    std::chrono::milliseconds firstBackoff{250};
    std::chrono::milliseconds maxBackoff{8000};
};

// Returns once a stop is requested; throws SyncRefused, and DatabaseError
// for a connection string that cannot be read or a refusal that cannot pass.
void watchCases(const WatchSettings& settings, const StopSignal& stop, std::ostream& out);

}  // namespace tamarek::headoffice
