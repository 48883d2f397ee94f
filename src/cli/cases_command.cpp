#include "cli/cases_command.h"

#include "cli/csv_writer.h"
#include "cli/record_check.h"
#include "desk/case_search.h"
#include "store/case_file.h"
#include "store/errors.h"
#include "store/platform_file.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

namespace tamarek::cli {
namespace {

constexpr const char* kProgram = "tamarek-cases";

constexpr const char* kHelp = R"(Usage: tamarek-cases list [FILE]
       tamarek-cases find --serial TEXT [FILE]
       tamarek-cases find --name TEXT [FILE]
       tamarek-cases check [FILE]

Reads a Tamarek case file and never changes it. FILE is the case file; without
it, "garanciális_ügyek.gar" in the current directory.

Commands:
  list                every whole record, in file order, as CSV.
  find --serial TEXT  the records whose serial number, written in decimal (a
                      "-" before a negative number, no leading zeros), is TEXT
                      exactly: "7" finds serial 7, "07" and " 7" find nothing.
  find --name TEXT    the records whose name contains TEXT, where only the
                      letters a to z count as equal to A to Z: "kov" finds
                      Kovács and KOVÁCS, "ács" finds Kovács but not KOVÁCS.
                      An empty TEXT finds nothing.
  check               the number of whole records, the size of a partial
                      record at the end of the file, and each record that the
                      desk would not have written: a text whose length byte
                      is beyond its field, a claim other than "Csere",
                      "Visszavétel" and "Szervizbe átvétel", a drop-off date
                      with a time of day or outside years 1 to 9999.

list and find write UTF-8 CSV (RFC 4180) with a header row and the columns
  sorszam,datum,name,cim,telsz,megn,ar,sku,vasarlasido,fogyigeny,hiba
Rows end with CR LF and are in file order (find: every match, not only the
last). datum is yyyy-mm-dd. A field holding a comma, a double quote or a line
break is put in double quotes; the fault description (hiba) keeps its CR LF
line breaks inside its quotes.

Options:
  -h, --help          show this help and stop.
  --                  what follows is the FILE, even if it begins with "-".
  --serial=TEXT and --name=TEXT may also be written with "=".

Exit status:
  0  done; find also when nothing matches; check: the file is clean.
  1  check: a partial record at the end, or records the desk would not have
     written.
  2  the command line is wrong, or the case file cannot be read. The reason is
     on standard error, in the case file's error texts ("File not found",
     "File access denied", "Read beyond end of file", "I/O error 21", ...).
)";

enum class Command { List, Find, Check, Help };

struct Invocation {
    Command command = Command::Help;
    std::optional<std::string> serial;
    std::optional<std::string> name;
    std::optional<std::string> file;
};

struct UsageError {
    std::string message;
};

bool isOption(const std::string& a) { return a.size() > 1 && a[0] == '-'; }
bool isHelp(const std::string& a) { return a == "-h" || a == "--help"; }

Invocation parse(const std::vector<std::string>& args) {
    Invocation inv;
    if (args.empty()) throw UsageError{"no command given"};
    const std::string& first = args[0];
    if (isHelp(first) || first == "help") return inv;
    if (isOption(first)) throw UsageError{"unknown option '" + first + "'"};
    if (first == "list") inv.command = Command::List;
    else if (first == "find") inv.command = Command::Find;
    else if (first == "check") inv.command = Command::Check;
    else throw UsageError{"unknown command '" + first + "'"};

    bool optionsEnded = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && isOption(a)) {
            if (isHelp(a)) {
                inv.command = Command::Help;
                return inv;
            }
            const auto eq = a.find('=');
            const std::string key = a.substr(0, eq);
            if (inv.command == Command::Find && (key == "--serial" || key == "--name")) {
                std::string value;
                if (eq != std::string::npos) {
                    value = a.substr(eq + 1);
                } else {
                    // The text is the next word whatever it looks like, so
                    // "--serial -5" finds serial -5.
                    if (i + 1 == args.size()) throw UsageError{"option '" + key + "' needs a TEXT"};
                    value = args[++i];
                }
                if (inv.serial || inv.name) throw UsageError{"find takes one of --serial and --name, once"};
                (key == "--serial" ? inv.serial : inv.name) = value;
                continue;
            }
            throw UsageError{"unknown option '" + a + "'"};
        }
        if (inv.file) throw UsageError{"more than one FILE given ('" + *inv.file + "', '" + a + "')"};
        inv.file = a;
    }
    if (inv.command == Command::Find && !inv.serial && !inv.name)
        throw UsageError{"find needs --serial TEXT or --name TEXT"};
    return inv;
}

// The case file named on the command line, or the desk's own file in the
// working directory, and how to name it in a message.
struct Source {
    std::filesystem::path path;
    std::string shown;
};

Source sourceOf(const Invocation& inv) {
    if (inv.file) return {std::filesystem::path(*inv.file), *inv.file};
    const std::u8string u8 = kCaseFileName.u8string();
    return {kCaseFileName, std::string(u8.begin(), u8.end())};
}

// Opened before anything is written, so a file that cannot be read leaves
// no header or partial report behind on the output. Opened for reading only:
// this tool never writes, and a case file the user may only read is fine.
void openFile(CaseFile& file, const Source& source) {
    file.bind(source.path);
    file.openForReading();
}

void scanFile(CaseFile& file, const std::function<void(const RecordView&)>& visit) {
    TCaseRecord buffer;
    file.scan(buffer, visit);
    file.close();
}

std::int64_t fileSize(const Source& source) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(source.path, ec);
    if (ec) platform::throwSystemError(ec.value());
    return static_cast<std::int64_t>(size);
}

void writeUtf8(std::ostream& out, const QString& text) {
    const QByteArray b = text.toUtf8();
    out.write(b.constData(), b.size());
}

// What `list` writes: every case.
struct EveryCase {
    bool matches(const RecordView&) const { return true; }
};

template <typename Query>
void writeMatches(CaseFile& file, CsvWriter& csv, const Query& query) {
    scanFile(file, [&](const RecordView& r) {
        if (query.matches(r)) csv.writeCase(r);
    });
}

int listOrFind(const Invocation& inv, const Source& source, std::ostream& out) {
    CaseFile file;
    openFile(file, source);
    CsvWriter csv(out);
    csv.writeHeader();
    if (inv.command == Command::List)
        writeMatches(file, csv, EveryCase{});
    else if (inv.serial)
        writeMatches(file, csv, SerialQuery(QString::fromLocal8Bit(*inv.serial)));
    else
        writeMatches(file, csv, NameQuery(QString::fromLocal8Bit(*inv.name)));
    return kExitOk;
}

int check(const Source& source, std::ostream& out) {
    CaseFile file;
    openFile(file, source);
    std::int64_t records = 0;
    std::int64_t unusual = 0;
    scanFile(file, [&](const RecordView& r) {
        const QStringList found = recordFindings(r);
        if (!found.isEmpty()) {
            ++unusual;
            const QString where = QStringLiteral("record %1 (byte %2, sorszam %3): ")
                                      .arg(records + 1)
                                      .arg(records * static_cast<std::int64_t>(kRecordSize))
                                      .arg(r.sorszam());
            for (const QString& f : found) writeUtf8(out, where + f + QLatin1Char('\n'));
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

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Invocation inv;
    try {
        inv = parse(args);
    } catch (const UsageError& e) {
        err << kProgram << ": " << e.message << "\nTry '" << kProgram << " --help'.\n";
        return kExitFailure;
    }
    if (inv.command == Command::Help) {
        out << kHelp;
        out.flush();
        return out ? kExitOk : kExitFailure;
    }

    const Source source = sourceOf(inv);
    int code = kExitOk;
    try {
        code = inv.command == Command::Check ? check(source, out) : listOrFind(inv, source, out);
    } catch (const IoError& e) {
        out.flush();
        err << kProgram << ": " << source.shown << ": " << e.text().toLocal8Bit().constData() << '\n';
        return kExitFailure;
    }
    out.flush();
    if (!out) {
        err << kProgram << ": the output could not be written\n";
        return kExitFailure;
    }
    return code;
}

}  // namespace tamarek::cli
