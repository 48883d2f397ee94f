#include "cli/backup_command.h"

#include "backup/case_backup.h"
#include "cli/case_source.h"
#include "cli/cases_command.h"
#include "cli/progress.h"
#include "store/case_record.h"
#include "store/path_text.h"
#include "store/translation.h"

#include <QDateTime>

#include <charconv>

namespace tamarek::cli {
namespace {

// The parser has checked it: a whole number of at least 1.
int keepCount(const std::string& text) {
    int n = 1;
    std::from_chars(text.data(), text.data() + text.size(), n);
    return n;
}

}  // namespace

int runBackup(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.positionals().empty())
        throw UsageError{messageBytes(translate("tamarek-cases", "backup needs a DEST_FOLDER"))};
    BackupRequest request;
    request.folder = wordPath(args.positionals()[0]);
    if (const auto keep = args.value(kKeepOption.name)) request.keep = keepCount(*keep);
    const CaseSource source = caseSource(args, 1);
    request.source = source.path;
    refuseInputAsOutput(request.folder, args.positionals()[0], source.path);
    request.takenAt = QDateTime::currentDateTime();

    Progress progress = Progress::forCommand(err);
    request.progress = progress.callback();

    BackupResult result;
    try {
        result = takeBackup(request);
    } catch (const BackupError& e) {
        throw CommandFailure{messageBytes(e.text()), kExitFailure};
    }
    progress.clear();
    writeLine(out, translate("tamarek-cases",
                             "backup: %1: %2 cases, %3 bytes, equal to the case file as written, flushed to the disk")
                       .arg(pathText(result.backup), QString::number(result.records),
                            QString::number(result.records * static_cast<std::int64_t>(kRecordSize))));
    if (result.tailBytes > 0)
        writeLine(out, translate("tamarek-cases",
                                 "not copied: the partial record of %1 bytes at the end of %2 (the desk does not count "
                                 "it either)")
                           .arg(QString::number(result.tailBytes), wordText(source.shown)));
    if (!result.journal.empty())
        writeLine(out, translate("tamarek-cases", "backup: %1: the journal's confirmed entries, %2 bytes")
                           .arg(pathText(result.journal), QString::number(result.journalBytes)));
    if (!result.journalSkipped.isEmpty())
        writeLine(out, translate("tamarek-cases", "journal not copied: %1").arg(result.journalSkipped));
    for (const auto& removed : result.removed)
        writeLine(out, translate("tamarek-cases", "removed: %1").arg(pathText(removed)));
    return kExitOk;
}

}  // namespace tamarek::cli
