#include "cli/cases_command.h"

#include "cli/backup_command.h"
#include "cli/case_filter.h"
#include "cli/case_source.h"
#include "cli/check_command.h"
#include "cli/command_line.h"
#include "cli/event_command.h"
#include "cli/find_command.h"
#include "cli/help_text.h"
#include "cli/layout_check_command.h"
#include "cli/list_command.h"
#include "cli/report_command.h"
#include "cli/service_command.h"
#include "cli/status_command.h"
#include "cli/sync_command.h"
#include "report/report_project.h"
#include "store/errors.h"
#include "store/path_text.h"
#include "store/translation.h"

#include <algorithm>
#include <new>
#include <span>
#include <string_view>

namespace tamarek::cli {
namespace {

constexpr const char* kProgram = "tamarek-cases";

// The commands, in the order --help shows them. Each names its options
// (declared once, with their help texts, beside the command's run function)
// and how many words that are no option it takes; the parser, --help and the
// usage errors all read this table.
constexpr OptionSpec kListOptions[] = {kFromOption, kToOption, kClaimOption, kXlsxOption};
constexpr OptionSpec kFindOptions[] = {kSerialOption, kNameOption, kFromOption, kToOption, kClaimOption, kXlsxOption};
constexpr OptionSpec kReportOptions[] = {kFromOption, kToOption, kOutputOption};
constexpr OptionSpec kSyncOptions[] = {kDeskOption, kDbOption, kWatchOption};
constexpr OptionSpec kServiceOptions[] = {kDeskOption, kDbOption};
constexpr OptionSpec kBackupOptions[] = {kKeepOption};
constexpr OptionSpec kStatusOptions[] = {kOpenOption, kOverdueOption, kClosedOption,
                                         kFromOption, kToOption,      kXlsxOption};
constexpr OptionSpec kEventOptions[] = {kPositionOption, kSerialOption, kServiceOption,    kReferenceOption,
                                        kHowOption,      kWhatOption,   kSettlementOption, kReasonOption,
                                        kTextOption,     kVoidsOption};

constexpr CommandSpec kCommands[] = {
    {"list", "tamarek-cases list [FILE]",
     QT_TRANSLATE_NOOP("tamarek-cases", "every whole record, in file order, as CSV."), kListOptions, 1, 0, true,
     &runList},
    {"find", "tamarek-cases find --serial TEXT [FILE]\ntamarek-cases find --name TEXT [FILE]",
     QT_TRANSLATE_NOOP("tamarek-cases",
                       "every record that --serial TEXT or --name TEXT finds, in file order, as CSV: every match, "
                       "not only the last one, which the desk shows."),
     kFindOptions, 1, 0, true, &runFind},
    {"check",
     "tamarek-cases check [FILE]",
     QT_TRANSLATE_NOOP("tamarek-cases",
                       "the number of whole records, the size of a partial record at the end of the file, and each "
                       "record that the desk would not have written: a text whose length byte is beyond its field, a "
                       "claim other than \"Csere\", \"Visszavétel\" and \"Szervizbe átvétel\", a drop-off date with a "
                       "time of day or outside years 1 to 9999. Then, when there is one, the journal beside it: its "
                       "entries, the damaged ones, a torn tail, and each entry that is not applied (its digest is "
                       "another case's, its case is not in the file, or it is a correction that voids nothing)."),
     {},
     1,
     0,
     true,
     &runCheck},
    {"sync", "tamarek-cases sync --desk ID --db CONNINFO [--watch] [FILE]",
     QT_TRANSLATE_NOOP("tamarek-cases",
                       "sends the cases the head office's PostgreSQL database does not hold yet for desk ID, each "
                       "exactly once, and says how many it sent and how many the database now holds for the desk. The "
                       "tables are created on first use. A file that does not continue what was sent is refused and "
                       "nothing sent."),
     kSyncOptions, 1, 0, true, &runSync},
    {"service", "tamarek-cases service install --desk ID --db CONNINFO [FILE]\ntamarek-cases service remove --desk ID",
     QT_TRANSLATE_NOOP("tamarek-cases",
                       "on Windows, sets up the sync of FILE for desk ID as the Windows service \"Tamarek sync (ID)\", "
                       "which starts with Windows and runs sync --watch as LocalService, restarted after a failure "
                       "other than statuses 1 and 2; a password in CONNINFO or PGPASSWORD goes into LocalService's "
                       "pgpass.conf, not onto the service's command line. remove stops and removes it. Run as an "
                       "administrator."),
     kServiceOptions, 2, 1, false, &runService},
    {"backup", "tamarek-cases backup DEST_FOLDER [--keep N] [FILE]",
     QT_TRANSLATE_NOOP("tamarek-cases",
                       "a copy of the case file's whole records in DEST_FOLDER, named after FILE: "
                       "garanciális_ügyek-YYYYMMDD-HHMMSS.gar (local time) for garanciális_ügyek.gar, taken while "
                       "desks keep saving, with its journal's confirmed entries beside it (.naplo). It is "
                       "written unnamed (or under a hidden .part name), each piece compared with the case file as it "
                       "is written (read back from the system's cache, not from the disk), flushed to the disk, and "
                       "only then named; a file of that name is never replaced (two backups in the same second: the "
                       "second is refused). It refuses when FILE is itself one of DEST_FOLDER's backups; --keep counts "
                       "the backups of "
                       "FILE alone."),
     kBackupOptions, 2, 1, true, &runBackup},
    {"layout-check",
     "tamarek-cases layout-check [FILE]",
     QT_TRANSLATE_NOOP("tamarek-cases",
                       "every problem in a receipt layout, one a line: where it is (line:column), the key at fault "
                       "and what was expected. Here FILE is the layout; without it, \"Project1.rav\" in the current "
                       "directory."),
     {},
     1,
     0,
     false,
     &runLayoutCheck},
    {"report", "tamarek-cases report [--from DATE] [--to DATE] [-o FILE.pdf|FILE.png] [FILE]",
     QT_TRANSLATE_NOOP("tamarek-cases",
                       "the manager's report on one A4 page, in Hungarian: the number of cases and of each claim, a "
                       "chart of the cases per month by claim, the ten products (SKUs) with the most cases and the "
                       "customers with more than one case (the same phone digits), with their serial numbers and "
                       "dates. No case is no failure: the report says so."),
     kReportOptions, 1, 0, true, &runReport},
    {"status", "tamarek-cases status [--open | --overdue | --closed] [--from DATE] [--to DATE] [--xlsx FILE] [FILE]",
     QT_TRANSLATE_NOOP("tamarek-cases",
                       "one row per case, as CSV after the columns of list (or a workbook with --xlsx, the overdue "
                       "rows filled red): its position, its state and settlement from the journal, whether it is "
                       "overdue, each legal deadline's day, the day it was met and the days left, and the number of "
                       "journal entries about it."),
     kStatusOptions, 1, 0, true, &runStatus},
    {"event", "tamarek-cases event (--position N | --serial TEXT) KIND [options] [FILE]",
     QT_TRANSLATE_NOOP("tamarek-cases",
                       "adds an entry to the journal of a case (refused when --serial names more than one case) and "
                       "prints its number. KIND is sent-to-service (--service, --reference), back-from-service "
                       "(--text), customer-told (--how, --what), closed (--settlement, --reason), note (--text) or "
                       "correction (--voids, --reason)."),
     kEventOptions, 2, 1, true, &runEvent},
};

const CommandSpec& commandNamed(const std::vector<std::string>& words) {
    if (words.empty()) throw UsageError{messageBytes(translate("tamarek-cases", "no command given"))};
    const std::string& first = words[0];
    if (first.size() > 1 && first[0] == '-')
        throw UsageError{messageBytes(translate("tamarek-cases", "unknown option '%1'").arg(wordText(first)))};
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [&](const CommandSpec& c) { return c.name == first; });
    if (it == std::end(kCommands))
        throw UsageError{messageBytes(translate("tamarek-cases", "unknown command '%1'").arg(wordText(first)))};
    return *it;
}

// The file the command reads, as it opens it and as messages name it.
CaseSource fileRead(const CommandSpec& command, const Arguments& args) {
    if (command.readsCaseFile || args.positionals().size() > command.fileIndex)
        return caseSource(args, command.fileIndex);
    const QByteArray layout = report::kProjectFileName.toUtf8();
    return {textPath(report::kProjectFileName), layout.toStdString()};
}

int usageFailure(std::ostream& err, const UsageError& e) {
    err << kProgram << ": " << e.message << '\n'
        << messageBytes(translate("tamarek-cases", "Try '%1 --help'.").arg(QLatin1String(kProgram))) << '\n';
    return kExitFailure;
}

int showHelp(std::ostream& out, const CommandSpec* command = nullptr) {
    out << (command ? commandHelp(*command) : helpText(kCommands)).toStdString();
    out.flush();
    return out ? kExitOk : kExitFailure;
}

// What is left when a command meets what none of them expects: memory that
// ran out, a thread or a signal handler that could not be set up. One line
// and exit status 2, as for any other failure, not an abort and a core dump.
// Writes without building a text, for when memory is what ran out.
int stopped(std::ostream& out, std::ostream& err, std::string_view line, std::string_view what = {}) {
    try {
        out.flush();
    } catch (...) {
        // The output may be what failed; the line still goes out.
    }
    err << kProgram << ": " << line;
    if (!what.empty()) err << ": ";
    for (char c : what) err << (c == '\n' || c == '\r' ? ' ' : c);
    err << '\n';
    return kExitFailure;
}

constexpr const char* kUnexpected = QT_TRANSLATE_NOOP("tamarek-cases",
                                                      "the command was stopped by an unexpected failure");

// The translated line, or the English one when memory ran out before it was
// translated.
std::string_view said(const std::string& translated, std::string_view english) {
    return translated.empty() ? english : std::string_view(translated);
}

int runCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    if (!words.empty() && (words[0] == "-h" || words[0] == "--help" || words[0] == "help")) {
        if (words.size() == 1 || words[0] != "help") return showHelp(out);
        try {
            if (words.size() > 2)
                throw UsageError{messageBytes(
                    translate("tamarek-cases", "help takes one COMMAND, not '%1'").arg(wordText(words[2])))};
            return showHelp(out, &commandNamed({words[1]}));
        } catch (const UsageError& e) {
            return usageFailure(err, e);
        }
    }
    const CommandSpec* command = nullptr;
    Arguments args;
    try {
        command = &commandNamed(words);
        args = parseArguments(std::span(words).subspan(1), command->options, command->maxPositionals);
    } catch (const UsageError& e) {
        return usageFailure(err, e);
    }
    if (args.helpAsked()) return showHelp(out, command);

    int code = kExitOk;
    try {
        const CaseSource file = fileRead(*command, args);
        refuseSpecialFile(file.path, file.shown);
        code = command->run(args, out, err);
    } catch (const UsageError& e) {
        return usageFailure(err, e);
    } catch (const CommandFailure& e) {
        out.flush();
        err << kProgram << ": " << e.message << '\n';
        return e.exitCode;
    } catch (const IoError& e) {
        out.flush();
        err << kProgram << ": ";
        if (command->readsCaseFile) err << caseSource(args, command->fileIndex).shown << ": ";
        err << messageBytes(e.text()) << '\n';
        return kExitFailure;
    }
    out.flush();
    if (!out) {
        err << kProgram << ": " << messageBytes(translate("tamarek-cases", "the output could not be written")) << '\n';
        return kExitFailure;
    }
    return code;
}

}  // namespace

std::span<const CommandSpec> commandTable() { return kCommands; }

int run(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    // Hungarian under a Hungarian locale, from the translation built into
    // the program, so it is found wherever the program is installed.
    static const bool translated = useUserLanguage(QStringLiteral(":/i18n"), QStringLiteral("tamarek-cases"));
    (void)translated;
    // Translated before the command starts: when memory runs out, there may
    // be none left to translate with.
    std::string outOfMemory, unexpected;
    try {
        outOfMemory = messageBytes(translate("tamarek-cases", "out of memory; the command was stopped"));
        unexpected = messageBytes(translate("tamarek-cases", kUnexpected));
        return runCommand(words, out, err);
    } catch (const std::bad_alloc&) {
        return stopped(out, err, said(outOfMemory, "out of memory; the command was stopped"));
    } catch (const std::exception& e) {
        return stopped(out, err, said(unexpected, kUnexpected), e.what());
    } catch (...) {
        return stopped(out, err, said(unexpected, kUnexpected));
    }
}

}  // namespace tamarek::cli
