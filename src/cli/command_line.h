// The words of one tamarek-cases command, parsed once for every command.
//
// A command states the options it takes; the parser knows nothing else about
// it. Options are written "--name value" or "--name=value"; the word after an
// option that takes a value is always its value, whatever it looks like
// ("--serial -5", "--name --help"). "--" ends the options, so a FILE may begin
// with "-". "-h" or "--help" anywhere else asks for the help.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tamarek::cli {

// The command line is wrong; the message says how, and the user is pointed
// to --help.
struct UsageError {
    std::string message;
};

// A command could not do its work (a server refused, a disk was full, ...).
// The message is printed after the program's name, and the program exits
// with `exitCode`.
struct CommandFailure {
    std::string message;
    int exitCode;
};

// What an option's value must be; the parser checks it, with one wording
// for each kind, before the command sees it.
enum class ValueKind {
    Text,         // anything
    WholeNumber,  // digits only, at least `minimum`
    Day,          // a real day written yyyy-mm-dd
    Word,         // one of `words`
};

// One option of a command, declared once: the parser reads and checks it,
// and --help shows it with its help text after the names of the commands
// that take it.
struct OptionSpec {
    constexpr OptionSpec(std::string_view name, std::string_view valueName, const char* help,
                         ValueKind kind = ValueKind::Text, std::int64_t minimum = 0,
                         std::span<const std::string_view> words = {})
        : name(name), valueName(valueName), help(help), kind(kind), minimum(minimum), words(words) {}
    std::string_view name;       // "--desk"
    std::string_view valueName;  // "ID" as the help and the errors name it; empty for a plain switch
    const char* help;            // English, marked with QT_TRANSLATE_NOOP("tamarek-cases", ...)
    ValueKind kind;
    std::int64_t minimum;                     // WholeNumber
    std::span<const std::string_view> words;  // Word
    bool takesValue() const { return !valueName.empty(); }
};

class Arguments;

// One command of tamarek-cases: its name, what --help says of it, the
// options it takes and the function that carries it out. Every command is
// parsed by the same parser, and its help and usage errors come from this
// entry.
struct CommandSpec {
    std::string_view name;
    std::string_view usage;   // one line per form, without "Usage: "
    const char* description;  // its entry under "Commands:"; English, marked for translation
    std::span<const OptionSpec> options;
    std::size_t maxPositionals;
    // Which positional word is the FILE the command reads (when it was
    // given), and whether that is a case file, named in front of its read
    // errors, or the receipt's layout, which says its own.
    std::size_t fileIndex;
    bool readsCaseFile;
    int (*run)(const Arguments& args, std::ostream& out, std::ostream& err);
};

class Arguments {
public:
    bool helpAsked() const { return helpAsked_; }
    bool has(std::string_view name) const;
    // How often the option was given (0 or 1: a repeat is refused).
    std::size_t count(std::string_view name) const;
    std::optional<std::string> value(std::string_view name) const;
    const std::vector<std::string>& positionals() const { return positionals_; }

private:
    friend Arguments parseArguments(std::span<const std::string>, std::span<const OptionSpec>, std::size_t);
    std::vector<std::pair<std::string, std::string>> options_;  // in the order given
    std::vector<std::string> positionals_;
    bool helpAsked_ = false;
};

// Writes a line of a command's output, in UTF-8 as the CSV is, with the
// newline added.
void writeLine(std::ostream& out, const QString& line);

// The words of the command line are UTF-8 on every system (on Windows main()
// takes them from the system's UTF-16 command line), and so are the messages
// on the error stream, as the output is. A word as text, as a file's name,
// and a message's bytes.
QString wordText(const std::string& word);
std::filesystem::path wordPath(const std::string& word);
std::string messageBytes(const QString& message);

// Parses the words after the command's name. More than `maxPositionals`
// words that are not options is an error ("more than one FILE given"), as
// is an option the command does not take, one given twice (no option is a
// list), a value given to a plain switch, and a value that is not of its
// option's kind. Throws UsageError.
Arguments parseArguments(std::span<const std::string> words, std::span<const OptionSpec> options,
                         std::size_t maxPositionals);

}  // namespace tamarek::cli
