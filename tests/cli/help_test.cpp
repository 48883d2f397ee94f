// tamarek-cases --help against the command table the parser reads: every
// option of every command is in the help with its text, and each command
// takes exactly the options the help names for it.
#include "cases_run.h"
#include "cli/cases_command.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

namespace tamarek {
namespace {

using testing::runCases;

QString spaced(const QString& text) { return text.simplified(); }

// One entry of a section of the help: "  LABEL   text", the text going on
// in lines indented further.
struct Entry {
    QString label;
    QString text;
};

std::vector<Entry> section(const QString& help, const QString& title) {
    const QStringList lines = help.split(QLatin1Char('\n'));
    std::vector<Entry> entries;
    auto line = std::find(lines.begin(), lines.end(), title);
    EXPECT_NE(line, lines.end()) << title.toStdString();
    if (line == lines.end()) return entries;
    for (++line; line != lines.end() && !line->isEmpty(); ++line) {
        if (line->startsWith(QStringLiteral("   "))) {
            if (!entries.empty()) entries.back().text = spaced(entries.back().text + QLatin1Char(' ') + *line);
            continue;
        }
        const QString body = line->mid(2);
        const qsizetype gap = body.indexOf(QStringLiteral("  "));
        entries.push_back({gap < 0 ? body : body.left(gap), gap < 0 ? QString() : spaced(body.mid(gap))});
    }
    return entries;
}

// An option entry: its labels ("--from DATE", "--to DATE"), the commands its
// text begins with ("list, find and report: ") and the text after them.
struct OptionEntry {
    QStringList labels;
    QStringList commands;
    QString text;
};

std::vector<OptionEntry> optionEntries(const QString& help) {
    std::vector<OptionEntry> options;
    for (const Entry& e : section(help, QStringLiteral("Options:"))) {
        const qsizetype colon = e.text.indexOf(QStringLiteral(": "));
        if (colon < 0) continue;  // -h, --help and --, which every command takes
        QString names = e.text.left(colon);
        names.replace(QStringLiteral(" and "), QStringLiteral(", "));
        options.push_back(
            {e.label.split(QStringLiteral(", ")), names.split(QStringLiteral(", ")), e.text.mid(colon + 2)});
    }
    return options;
}

QString labelOf(const cli::OptionSpec& o) {
    QString label = QString::fromUtf8(o.name);
    if (o.takesValue()) label += QLatin1Char(' ') + QString::fromUtf8(o.valueName);
    return label;
}

const QString kHelp = QString::fromStdString(runCases({"--help"}).out);

TEST(Help, EveryOptionOfEveryCommandIsInTheHelpWithItsText) {
    const std::vector<OptionEntry> entries = optionEntries(kHelp);
    std::size_t options = 0;
    for (const cli::CommandSpec& c : cli::commandTable())
        for (const cli::OptionSpec& o : c.options) {
            ++options;
            const auto entry = std::find_if(entries.begin(), entries.end(),
                                            [&](const OptionEntry& e) { return e.labels.contains(labelOf(o)); });
            ASSERT_NE(entry, entries.end()) << labelOf(o).toStdString();
            EXPECT_TRUE(entry->commands.contains(QString::fromUtf8(c.name)))
                << labelOf(o).toStdString() << " is not said to be an option of " << c.name;
            EXPECT_EQ(entry->text.toStdString(), spaced(QString::fromUtf8(o.help)).toStdString());
        }
    EXPECT_GE(options, 17u);

    // Each command has its usage lines and its entry under "Commands:".
    const std::vector<Entry> commands = section(kHelp, QStringLiteral("Commands:"));
    ASSERT_EQ(commands.size(), cli::commandTable().size());
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const cli::CommandSpec& c = cli::commandTable()[i];
        EXPECT_EQ(commands[i].label.toStdString(), c.name);
        EXPECT_EQ(commands[i].text.toStdString(), spaced(QString::fromUtf8(c.description)).toStdString());
        for (const QString& form : QString::fromUtf8(c.usage).split(QLatin1Char('\n')))
            EXPECT_TRUE(kHelp.contains(QStringLiteral("       ") + form + QLatin1Char('\n')) ||
                        kHelp.startsWith(QStringLiteral("Usage: ") + form + QLatin1Char('\n')))
                << form.toStdString();
    }
}

// Whether `command` takes `option`, as the parser answers: anything but
// "unknown option". The FILE does not exist, so no command gets further than
// its checks of the command line or the opening of the file.
bool takes(const std::string& command, const QString& label, const QTemporaryDir& dir) {
    const QStringList parts = label.split(QLatin1Char(' '));
    std::vector<std::string> args{command, parts[0].toStdString()};
    if (parts.size() > 1) {
        if (parts[1] == QStringLiteral("DATE"))
            args.push_back("2024-01-01");
        else if (parts[1] == QStringLiteral("N"))
            args.push_back("1");
        else
            args.push_back(dir.filePath(QStringLiteral("out.pdf")).toStdString());
    }
    args.push_back(dir.filePath(QStringLiteral("nincs.gar")).toStdString());
    const testing::CasesResult r = runCases(args);
    EXPECT_EQ(r.code, 2) << command << ' ' << label.toStdString() << ": " << r.err;
    return r.err.find("unknown option '" + parts[0].toStdString() + "'") == std::string::npos;
}

TEST(Help, EachCommandTakesExactlyTheOptionsTheHelpNamesForIt) {
    QTemporaryDir dir;
    const std::vector<OptionEntry> entries = optionEntries(kHelp);
    ASSERT_FALSE(entries.empty());
    for (const cli::CommandSpec& c : cli::commandTable()) {
        const QString name = QString::fromUtf8(c.name);
        for (const OptionEntry& e : entries)
            for (const QString& label : e.labels)
                EXPECT_EQ(takes(std::string(c.name), label, dir), e.commands.contains(name))
                    << c.name << ' ' << label.toStdString();
        // The usage lines name only options the command takes.
        for (QString word : QString::fromUtf8(c.usage).split(QRegularExpression(QStringLiteral("[ \n]")))) {
            word.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
            if (!word.startsWith(QLatin1Char('-'))) continue;
            EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                                    [&](const OptionEntry& e) {
                                        return e.commands.contains(name) &&
                                               std::any_of(e.labels.begin(), e.labels.end(), [&](const QString& l) {
                                                   return l.split(QLatin1Char(' '))[0] == word;
                                               });
                                    }))
                << c.name << " usage names " << word.toStdString();
        }
    }
    EXPECT_TRUE(kHelp.contains(QStringLiteral("\n  -h, --help          show this help and stop.\n")));
}

}  // namespace
}  // namespace tamarek
