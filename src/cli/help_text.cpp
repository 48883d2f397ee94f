#include "cli/help_text.h"

#include "store/translation.h"

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <vector>

namespace tamarek::cli {
namespace {

constexpr qsizetype kWidth = 79;
// Where the help text of a command or an option starts on its line.
constexpr qsizetype kTextColumn = 22;

QString translated(const char* text) { return translate("tamarek-cases", text); }

// `text` filled into lines of at most kWidth characters (a longer word
// stands alone), each begun with `indent` spaces; the first line begins with
// `label` instead, on a line of its own when it reaches into the text.
QString wrapped(const QString& text, qsizetype indent, const QString& label = {}) {
    QString out;
    QString line = label;
    if (!label.isEmpty() && label.size() + 1 > indent) {
        out += line + QLatin1Char('\n');
        line.clear();
    }
    bool lineHasWord = false;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (lineHasWord && line.size() + 1 + word.size() > kWidth) {
            out += line + QLatin1Char('\n');
            line.clear();
            lineHasWord = false;
        }
        if (lineHasWord)
            line += QLatin1Char(' ');
        else
            line = line.leftJustified(indent, QLatin1Char(' '));
        line += word;
        lineHasWord = true;
    }
    return out + line + QLatin1Char('\n');
}

QString entry(const QString& label, const QString& text) {
    return wrapped(text, kTextColumn, QStringLiteral("  ") + label);
}

QString optionLabel(const OptionSpec& option) {
    QString label = QString::fromUtf8(option.name);
    if (option.takesValue()) label += QLatin1Char(' ') + QString::fromUtf8(option.valueName);
    return label;
}

bool takes(const CommandSpec& command, const OptionSpec& option) {
    for (const OptionSpec& o : command.options)
        if (o.name == option.name) return true;
    return false;
}

// "list, find and report": the commands that take the option.
QString commandsTaking(std::span<const CommandSpec> commands, const OptionSpec& option) {
    QStringList names;
    for (const CommandSpec& c : commands)
        if (takes(c, option)) names << QString::fromUtf8(c.name);
    if (names.size() < 2) return names.join(QString());
    const QString last = names.takeLast();
    return translate("tamarek-cases", "%1 and %2", "the last two of a list of commands")
        .arg(names.join(QStringLiteral(", ")), last);
}

// Every option once, in the order the commands first name them; options
// that share their help text (--from and --to) share one entry.
QString optionEntries(std::span<const CommandSpec> commands) {
    std::vector<OptionSpec> options;
    for (const CommandSpec& c : commands)
        for (const OptionSpec& o : c.options)
            if (std::none_of(options.begin(), options.end(),
                             [&](const OptionSpec& seen) { return seen.name == o.name; }))
                options.push_back(o);
    QString out;
    for (std::size_t i = 0; i < options.size(); ++i) {
        QString label = optionLabel(options[i]);
        while (i + 1 < options.size() && std::strcmp(options[i + 1].help, options[i].help) == 0)
            label += QStringLiteral(", ") + optionLabel(options[++i]);
        out += entry(label, commandsTaking(commands, options[i]) + QStringLiteral(": ") + translated(options[i].help));
    }
    return out;
}

const char* const kIntro = QT_TRANSLATE_NOOP(
    "tamarek-cases",
    "Reads a Tamarek case file and never changes it. FILE is the case file; without it, \"garanciális_ügyek.gar\" "
    "in the current directory. Only --xlsx, report and backup write, and only the file or folder they are given; "
    "event adds to the journal beside the case file (its name with .naplo).");

const char* const kCsv = QT_TRANSLATE_NOOP(
    "tamarek-cases", "list and find write UTF-8 CSV (RFC 4180) with a header row and the columns");
const char* const kCsvRows = QT_TRANSLATE_NOOP(
    "tamarek-cases",
    "Rows end with CR LF and are in file order (find: every match, not only the last). datum is yyyy-mm-dd. A field "
    "holding a comma, a double quote or a line break is put in double quotes; the fault description (hiba) keeps its "
    "CR LF line breaks inside its quotes.");
const char* const kWorkbook = QT_TRANSLATE_NOOP(
    "tamarek-cases",
    "With --xlsx FILE, list and find write an .xlsx workbook to FILE instead, in the same columns: a bold header row "
    "that stays in view, with an autofilter; sorszam a number, datum a date shown yyyy-mm-dd, hiba with its lines in "
    "a wrapped cell; columns as wide as their cells. FILE is replaced only once the workbook is whole.");

const char* const kExitStatus[] = {
    QT_TRANSLATE_NOOP("tamarek-cases",
                      "done; find also when nothing matches; check: the file and its journal are clean; layout-check: "
                      "the layout has no problems; sync --watch: stopped by SIGTERM or Ctrl+C."),
    QT_TRANSLATE_NOOP("tamarek-cases",
                      "check: a partial record at the end, records the desk would not have written, or findings in the "
                      "journal; event: the entry was refused and nothing added; layout-check: the layout has problems. "
                      "sync: the file does not continue what the database holds for the desk "
                      "(the message names the desk, the position and what differs), or the database's tables are of "
                      "another version."),
    QT_TRANSLATE_NOOP("tamarek-cases",
                      "the command line is wrong, the case file (layout-check: the layout) cannot be read or is no "
                      "regular file (a named pipe or a device is refused unread), or the report, the workbook or the "
                      "backup cannot be written. The reason is on standard error, in the case file's error texts "
                      "(\"File not found\", \"File access denied\", \"Disk full\", \"Read beyond end of file\", \"I/O "
                      "error 21\", ...). sync: the database could not be reached or refused the cases; nothing of the "
                      "batch is kept. Any command: it was stopped by what it did not expect (memory ran out, ...), in "
                      "one line."),
};

}  // namespace

QString commandHelp(const CommandSpec& command) {
    const QString usage = translated(QT_TRANSLATE_NOOP("tamarek-cases", "Usage:")) + QLatin1Char(' ');
    QString text;
    for (const QString& form : QString::fromUtf8(command.usage).split(QLatin1Char('\n')))
        text += (text.isEmpty() ? usage : QString(usage.size(), QLatin1Char(' '))) + form + QLatin1Char('\n');
    text += QLatin1Char('\n') + wrapped(translated(command.description), 0);
    text += QLatin1Char('\n') + translated(QT_TRANSLATE_NOOP("tamarek-cases", "Options:")) + QLatin1Char('\n');
    text += entry(QStringLiteral("-h, --help"),
                  translated(QT_TRANSLATE_NOOP("tamarek-cases", "show this help and stop.")));
    for (const OptionSpec& o : command.options) text += entry(optionLabel(o), translated(o.help));
    text += QLatin1Char('\n') +
            wrapped(translated(QT_TRANSLATE_NOOP("tamarek-cases",
                                                 "tamarek-cases --help describes every command, the CSV "
                                                 "columns and the exit statuses.")),
                    0);
    return text;
}

QString helpText(std::span<const CommandSpec> commands) {
    // The usage lines stand under the first, which help2man reads as the
    // synopsis of the man page.
    const QString usage = translated(QT_TRANSLATE_NOOP("tamarek-cases", "Usage:")) + QLatin1Char(' ');
    QString text;
    for (const CommandSpec& c : commands)
        for (const QString& form : QString::fromUtf8(c.usage).split(QLatin1Char('\n')))
            text += (text.isEmpty() ? usage : QString(usage.size(), QLatin1Char(' '))) + form + QLatin1Char('\n');
    text += QLatin1Char('\n') + wrapped(translated(kIntro), 0);
    text += QLatin1Char('\n') + translated(QT_TRANSLATE_NOOP("tamarek-cases", "Commands:")) + QLatin1Char('\n');
    for (const CommandSpec& c : commands) text += entry(QString::fromUtf8(c.name), translated(c.description));

    text += QLatin1Char('\n') + wrapped(translated(kCsv), 0);
    text += QStringLiteral("  sorszam,datum,name,cim,telsz,megn,ar,sku,vasarlasido,fogyigeny,hiba\n");
    text += wrapped(translated(kCsvRows), 0);
    text += QLatin1Char('\n') + wrapped(translated(kWorkbook), 0);

    text += QLatin1Char('\n') + translated(QT_TRANSLATE_NOOP("tamarek-cases", "Options:")) + QLatin1Char('\n');
    text += entry(QStringLiteral("-h, --help"),
                  translated(QT_TRANSLATE_NOOP("tamarek-cases", "show this help and stop.")));
    text += entry(
        QStringLiteral("--"),
        translated(QT_TRANSLATE_NOOP("tamarek-cases", "what follows is the FILE, even if it begins with \"-\".")));
    text += wrapped(
        translated(QT_TRANSLATE_NOOP("tamarek-cases", "--serial=TEXT and --name=TEXT may also be written with \"=\".")),
        2);
    text += optionEntries(commands);

    text += QLatin1Char('\n') + translated(QT_TRANSLATE_NOOP("tamarek-cases", "Exit status:")) + QLatin1Char('\n');
    for (int code = 0; code < 3; ++code)
        text += wrapped(translated(kExitStatus[code]), 5, QStringLiteral("  %1").arg(code));
    return text;
}

}  // namespace tamarek::cli
