#include "cli/cases_command.h"

#include "casetext/case_search.h"
#include "cli/backup_command.h"
#include "cli/case_filter.h"
#include "cli/case_source.h"
#include "cli/command_line.h"
#include "cli/csv_writer.h"
#include "cli/layout_check_command.h"
#include "cli/record_check.h"
#include "cli/report_command.h"
#include "cli/sync_command.h"
#include "report/report_project.h"
#include "store/errors.h"
#include "store/path_text.h"
#include "store/platform_file.h"
#include "workbook/case_workbook.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>

namespace tamarek::cli {
namespace {

constexpr const char* kProgram = "tamarek-cases";

// One command of tamarek-cases: its name, what --help says of it, the options
// it takes and the function that carries it out. Every command is parsed by
// the same parser; adding one is one entry in kCommands.
struct CommandSpec {
    std::string_view name;
    std::string_view usage;        // one line per form, without "Usage: "
    std::string_view description;  // its paragraph under "Commands:"
    std::span<const OptionSpec> options;
    std::size_t maxPositionals;
    // Which positional word is the FILE the command reads (when it was
    // given), and whether that is a case file, named in front of its read
    // errors, or the receipt's layout, which says its own.
    std::size_t fileIndex;
    bool readsCaseFile;
    int (*run)(const Arguments& args, std::ostream& out, std::ostream& err);
};

// --- list and find ---------------------------------------------------------

constexpr OptionSpec kSerialOption{"--serial", "TEXT"};
constexpr OptionSpec kNameOption{"--name", "TEXT"};

constexpr OptionSpec kXlsxOption{"--xlsx", "FILE"};

// CSV on the standard output, or with --xlsx FILE a workbook; the header
// goes out only once the case file is open, so a file that cannot be read
// leaves nothing behind.
template <typename Query>
void writeMatches(const Arguments& args, const CaseFilter& filter, const Query& query, std::ostream& out) {
    const CaseSource source = caseSource(args);
    const auto wanted = [&](const RecordView& r) { return filter.matches(r) && query.matches(r); };
    if (const auto xlsx = args.value(kXlsxOption.name)) {
        // The workbook replaces its FILE: never the case file it is made from.
        std::error_code ec;
        if (std::filesystem::equivalent(source.path, std::filesystem::path(*xlsx), ec))
            throw CommandFailure{*xlsx + " is the case file itself; the workbook is not written over it", kExitFailure};
        std::optional<CaseWorkbook> book;
        try {
            scanCases(
                source,
                [&](const RecordView& r) {
                    if (wanted(r)) book->writeCase(r);
                },
                [&] { book.emplace(std::filesystem::path(*xlsx)); });
            book->finish();
        } catch (const WorkbookError& e) {
            throw CommandFailure{e.text().toLocal8Bit().toStdString(), kExitFailure};
        }
        return;
    }
    std::optional<CsvWriter> csv;
    scanCases(
        source,
        [&](const RecordView& r) {
            if (wanted(r)) csv->writeCase(r);
        },
        [&] {
            csv.emplace(out);
            csv->writeHeader();
        });
}

// What `list` takes: every case the filter lets through.
struct EveryCase {
    bool matches(const RecordView&) const { return true; }
};

int runList(const Arguments& args, std::ostream& out, std::ostream&) {
    writeMatches(args, CaseFilter::fromArguments(args), EveryCase{}, out);
    return kExitOk;
}

int runFind(const Arguments& args, std::ostream& out, std::ostream&) {
    const std::size_t given = args.count(kSerialOption.name) + args.count(kNameOption.name);
    if (given == 0) throw UsageError{"find needs --serial TEXT or --name TEXT"};
    if (given > 1) throw UsageError{"find takes one of --serial and --name, once"};
    const CaseFilter filter = CaseFilter::fromArguments(args);
    if (const auto serial = args.value(kSerialOption.name))
        writeMatches(args, filter, SerialQuery(QString::fromLocal8Bit(*serial)), out);
    else
        writeMatches(args, filter, NameQuery(QString::fromLocal8Bit(*args.value(kNameOption.name))), out);
    return kExitOk;
}

// --- check -----------------------------------------------------------------

std::int64_t fileSize(const CaseSource& source) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(source.path, ec);
    if (ec) platform::throwSystemError(ec.value());
    return static_cast<std::int64_t>(size);
}

int runCheck(const Arguments& args, std::ostream& out, std::ostream&) {
    const CaseSource source = caseSource(args);
    std::int64_t records = 0;
    std::int64_t unusual = 0;
    scanCases(source, [&](const RecordView& r) {
        const QStringList found = recordFindings(r);
        if (!found.isEmpty()) {
            ++unusual;
            const QString where = QStringLiteral("record %1 (byte %2, sorszam %3): ")
                                      .arg(records + 1)
                                      .arg(records * static_cast<std::int64_t>(kRecordSize))
                                      .arg(r.sorszam());
            for (const QString& f : found) writeLine(out, where + f);
        }
        ++records;
    });
    // Taken after the scan: the file only grows, so what lies past the last
    // whole record read is the partial record (or a case saved meanwhile).
    const std::int64_t wholeBytes = records * static_cast<std::int64_t>(kRecordSize);
    const std::int64_t tail = fileSize(source) - wholeBytes;
    out << "whole records: " << records << '\n';
    if (tail > 0)
        out << "partial record at the end: " << tail << " bytes at byte " << wholeBytes
            << " (the desk does not count it; its next save writes over it)\n";
    else
        out << "partial record at the end: none\n";
    if (unusual > 0)
        out << "records the desk would not have written: " << unusual << '\n';
    else
        out << "records the desk would not have written: none\n";
    return (unusual > 0 || tail > 0) ? kExitFindings : kExitOk;
}

// --- the command table -----------------------------------------------------

constexpr OptionSpec kListOptions[] = {kFromOption, kToOption, kClaimOption, kXlsxOption};
constexpr OptionSpec kFindOptions[] = {kSerialOption, kNameOption, kFromOption, kToOption, kClaimOption, kXlsxOption};
constexpr OptionSpec kReportOptions[] = {kFromOption, kToOption, kOutputOption};
constexpr OptionSpec kSyncOptions[] = {kDeskOption, kDbOption, kWatchOption};
constexpr OptionSpec kBackupOptions[] = {kKeepOption};

constexpr CommandSpec kCommands[] = {
    {"list", "tamarek-cases list [FILE]",
     R"(  list                every whole record, in file order, as CSV.
)",
     kListOptions, 1, 0, true, &runList},
    {"find", "tamarek-cases find --serial TEXT [FILE]\ntamarek-cases find --name TEXT [FILE]",
     R"(  find --serial TEXT  the records whose serial number, written in decimal (a
                      "-" before a negative number, no leading zeros), is TEXT
                      exactly: "7" finds serial 7, "07" and " 7" find nothing.
  find --name TEXT    the records whose name contains TEXT, where only the
                      letters a to z count as equal to A to Z: "kov" finds
                      Kovács and KOVÁCS, "ács" finds Kovács but not KOVÁCS.
                      An empty TEXT finds nothing.
)",
     kFindOptions, 1, 0, true, &runFind},
    {"check",
     "tamarek-cases check [FILE]",
     R"(  check               the number of whole records, the size of a partial
                      record at the end of the file, and each record that the
                      desk would not have written: a text whose length byte
                      is beyond its field, a claim other than "Csere",
                      "Visszavétel" and "Szervizbe átvétel", a drop-off date
                      with a time of day or outside years 1 to 9999.
)",
     {},
     1,
     0,
     true,
     &runCheck},
    {"sync", "tamarek-cases sync --desk ID --db CONNINFO [--watch] [FILE]",
     R"(  sync --desk ID --db CONNINFO
                      sends the cases the head office's PostgreSQL database
                      does not hold yet for desk ID (a short name such as
                      budapest-1), each exactly once, and says how many it
                      sent and how many the database now holds for the desk.
                      CONNINFO is a libpq connection string or URI; libpq's
                      environment variables and password file work as usual.
                      The tables are created on first use. A file that does
                      not continue what was sent is refused and nothing sent.
  sync --watch        the same, then keeps going: a case saved at the desk
                      reaches the database within a second; it waits for a
                      database that went away, and SIGTERM or Ctrl+C stop it
                      between batches. One line for each change of state.
)",
     kSyncOptions, 1, 0, true, &runSync},
    {"backup", "tamarek-cases backup DEST_FOLDER [--keep N] [FILE]",
     R"(  backup DEST_FOLDER  a copy of the case file's whole records in DEST_FOLDER,
                      named garanciális_ügyek-YYYYMMDD-HHMMSS.gar (local
                      time), taken while desks keep saving. It is written
                      unnamed (or under a hidden .part name), each piece
                      compared with the case file as it is written (read
                      back from the system's cache, not from the disk),
                      flushed to the disk, and only then named; a file of
                      that name is never replaced (two backups in the same
                      second: the second is refused). It refuses when FILE
                      is itself one of DEST_FOLDER's backups. --keep counts
                      only names that hold a real date and time.
)",
     kBackupOptions, 2, 1, true, &runBackup},
    {"layout-check",
     "tamarek-cases layout-check [FILE]",
     R"(  layout-check        every problem in a receipt layout, one a line: where it
                      is (line:column), the key at fault and what was expected.
                      Here FILE is the layout; without it, "Project1.rav" in
                      the current directory, and "Jegyzokonyv.rav" (the case
                      board's settlement record) there when there is one.
)",
     {},
     1,
     0,
     false,
     &runLayoutCheck},
    {"report", "tamarek-cases report [--from DATE] [--to DATE] [-o FILE.pdf|FILE.png] [FILE]",
     R"(  report              the manager's report on one A4 page, in Hungarian: the
                      number of cases and of each claim, a chart of the cases
                      per month by claim, the ten products (SKUs) with the
                      most cases and the customers with more than one case
                      (the same phone digits), with their serial numbers and
                      dates. Written to -o FILE, a PDF or a PNG image by its
                      name; without -o, "jelentes.pdf" in the current
                      directory. A file of that name is replaced only once
                      the new report is whole on the disk. No case is no
                      failure: the report says so.
)",
     kReportOptions, 1, 0, true, &runReport},
};

constexpr std::string_view kIntro = R"(
Reads a Tamarek case file and never changes it. FILE is the case file; without
it, "garanciális_ügyek.gar" in the current directory. Only --xlsx and backup
write, and only the file or folder they are given.

Commands:
)";

constexpr std::string_view kClosing = R"(
list and find write UTF-8 CSV (RFC 4180) with a header row and the columns
  sorszam,datum,name,cim,telsz,megn,ar,sku,vasarlasido,fogyigeny,hiba
Rows end with CR LF and are in file order (find: every match, not only the
last). datum is yyyy-mm-dd. A field holding a comma, a double quote or a line
break is put in double quotes; the fault description (hiba) keeps its CR LF
line breaks inside its quotes.

With --xlsx FILE, list and find write an .xlsx workbook to FILE instead, in
the same columns: a bold header row that stays in view, with an autofilter;
sorszam a number, datum a date shown yyyy-mm-dd, hiba with its lines in a
wrapped cell; columns as wide as their cells. FILE is replaced only once the
workbook is whole.

Options:
  -h, --help          show this help and stop.
  --                  what follows is the FILE, even if it begins with "-".
  --serial=TEXT and --name=TEXT may also be written with "=".
  --from DATE, --to DATE
                      list, find and report: only the cases dropped off on
                      these days or between them, both included; DATE is
                      yyyy-mm-dd.
  --claim TEXT        list and find: only the cases asking for this claim,
                      "Csere", "Visszavétel" or "Szervizbe átvétel".
  --xlsx FILE         list and find: write the workbook FILE, not CSV.
  --keep N            backup: then remove DEST_FOLDER's oldest backups
                      beyond N (the new one counted); files with other names
                      are never touched.

Exit status:
  0  done; find also when nothing matches; check: the file is clean;
     layout-check: the layout has no problems.
  1  check: a partial record at the end, or records the desk would not have
     written; layout-check: the layout has problems. sync: the file does not
     continue what the database holds for the desk (the message names the
     desk, the position and what differs).
  2  the command line is wrong, the case file (layout-check: the layout)
     cannot be read or is no regular file (a named pipe or a device is
     refused unread), or the report, the workbook or the backup cannot be
     written. The reason is on standard error, in the case file's error texts
     ("File not found", "File access denied", "Disk full", "Read beyond end
     of file", "I/O error 21", ...). sync: the database could not be reached
     or refused the cases; nothing of the batch is kept. Any command: it was
     stopped by what it did not expect (memory ran out, ...), in one line.
)";

std::string helpText() {
    std::string text;
    bool first = true;
    for (const CommandSpec& c : kCommands) {
        std::string_view usage = c.usage;
        while (!usage.empty()) {
            const auto end = usage.find('\n');
            text += first ? "Usage: " : "       ";
            text += usage.substr(0, end);
            text += '\n';
            first = false;
            usage = end == std::string_view::npos ? std::string_view() : usage.substr(end + 1);
        }
    }
    text += kIntro;
    for (const CommandSpec& c : kCommands) text += c.description;
    text += kClosing;
    return text;
}

const CommandSpec& commandNamed(const std::vector<std::string>& words) {
    if (words.empty()) throw UsageError{"no command given"};
    const std::string& first = words[0];
    if (first.size() > 1 && first[0] == '-') throw UsageError{"unknown option '" + first + "'"};
    const auto it = std::find_if(std::begin(kCommands), std::end(kCommands),
                                 [&](const CommandSpec& c) { return c.name == first; });
    if (it == std::end(kCommands)) throw UsageError{"unknown command '" + first + "'"};
    return *it;
}

// The file the command reads, as it opens it and as messages name it.
CaseSource fileRead(const CommandSpec& command, const Arguments& args) {
    if (command.readsCaseFile || args.positionals().size() > command.fileIndex)
        return caseSource(args, command.fileIndex);
    const QByteArray layout = report::kProjectFileName.toLocal8Bit();
    return {textPath(report::kProjectFileName), layout.toStdString()};
}

int usageFailure(std::ostream& err, const UsageError& e) {
    err << kProgram << ": " << e.message << "\nTry '" << kProgram << " --help'.\n";
    return kExitFailure;
}

int showHelp(std::ostream& out) {
    out << helpText();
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

constexpr std::string_view kUnexpected = "the command was stopped by an unexpected failure";

int runCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    if (!words.empty() && (words[0] == "-h" || words[0] == "--help" || words[0] == "help")) return showHelp(out);
    const CommandSpec* command = nullptr;
    Arguments args;
    try {
        command = &commandNamed(words);
        args = parseArguments(std::span(words).subspan(1), command->options, command->maxPositionals);
    } catch (const UsageError& e) {
        return usageFailure(err, e);
    }
    if (args.helpAsked()) return showHelp(out);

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
        err << e.text().toLocal8Bit().constData() << '\n';
        return kExitFailure;
    }
    out.flush();
    if (!out) {
        err << kProgram << ": the output could not be written\n";
        return kExitFailure;
    }
    return code;
}

}  // namespace

int run(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
    try {
        return runCommand(words, out, err);
    } catch (const std::bad_alloc&) {
        return stopped(out, err, "out of memory; the command was stopped");
    } catch (const std::exception& e) {
        return stopped(out, err, kUnexpected, e.what());
    } catch (...) {
        return stopped(out, err, kUnexpected);
    }
}

}  // namespace tamarek::cli
