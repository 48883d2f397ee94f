#include "cli/sync_command.h"

#include "cli/case_source.h"
#include "cli/cases_command.h"
#include "cli/progress.h"
#include "headoffice/case_sync.h"
#include "headoffice/case_watch.h"
#include "headoffice/central_schema.h"
#include "headoffice/database_connection.h"
#include "headoffice/stop_signal.h"
#include "store/translation.h"

#include <string>

namespace tamarek::cli {
namespace {

std::string required(const Arguments& args, const OptionSpec& option) {
    const auto v = args.value(option.name);
    if (!v)
        throw UsageError{messageBytes(translate("tamarek-cases", "sync needs %1 %2")
                                          .arg(QString::fromUtf8(option.name), QString::fromUtf8(option.valueName)))};
    return *v;
}

}  // namespace

int runSync(const Arguments& args, std::ostream& out, std::ostream& err) {
    const std::string desk = required(args, kDeskOption);
    if (const std::string problem = headoffice::deskIdProblem(desk); !problem.empty()) throw UsageError{problem};
    const std::string conninfo = required(args, kDbOption);
    const CaseSource source = caseSource(args);
    try {
        if (args.has(kWatchOption.name)) {
            const headoffice::StopSignal stop;
            headoffice::watchCases(
                {.conninfo = conninfo, .desk = desk, .caseFile = source.path, .shownFile = source.shown}, stop, out);
        } else {
            headoffice::DatabaseConnection db(conninfo);
            headoffice::ensureSchema(db);
            Progress progress = Progress::forCommand(err);
            const headoffice::SyncResult result = headoffice::syncCases(db, desk, source.path, {}, progress.callback());
            progress.clear();
            out << headoffice::describe(result, desk) << '\n';
        }
    } catch (const headoffice::SyncRefused& e) {
        throw CommandFailure{e.what(), kExitFindings};
    } catch (const headoffice::DatabaseError& e) {
        throw CommandFailure{e.what(), kExitFailure};
    }
    return kExitOk;
}

}  // namespace tamarek::cli
