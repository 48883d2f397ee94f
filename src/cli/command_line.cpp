#include "cli/command_line.h"

#include "store/translation.h"

#include <algorithm>

namespace tamarek::cli {
namespace {

bool isOption(const std::string& a) { return a.size() > 1 && a[0] == '-'; }
bool isHelp(const std::string& a) { return a == "-h" || a == "--help"; }

}  // namespace

void writeLine(std::ostream& out, const QString& line) {
    const QByteArray b = (line + QLatin1Char('\n')).toUtf8();
    out.write(b.constData(), b.size());
}

QString wordText(const std::string& word) {
    return QString::fromUtf8(word.data(), static_cast<qsizetype>(word.size()));
}

std::filesystem::path wordPath(const std::string& word) { return std::u8string(word.begin(), word.end()); }

std::string messageBytes(const QString& message) { return message.toUtf8().toStdString(); }

bool Arguments::has(std::string_view name) const { return count(name) > 0; }

std::size_t Arguments::count(std::string_view name) const {
    return static_cast<std::size_t>(
        std::count_if(options_.begin(), options_.end(), [&](const auto& o) { return o.first == name; }));
}

std::optional<std::string> Arguments::value(std::string_view name) const {
    for (auto it = options_.rbegin(); it != options_.rend(); ++it)
        if (it->first == name) return it->second;
    return std::nullopt;
}

Arguments parseArguments(std::span<const std::string> words, std::span<const OptionSpec> options,
                         std::size_t maxPositionals) {
    Arguments args;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& a = words[i];
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
            continue;
        }
        if (!optionsEnded && isOption(a)) {
            if (isHelp(a)) {
                args.helpAsked_ = true;
                return args;
            }
            const auto eq = a.find('=');
            const std::string key = a.substr(0, eq);
            const auto known = std::find_if(options.begin(), options.end(),
                                            [&](const OptionSpec& o) { return o.name == key; });
            if (known == options.end() || (!known->takesValue() && eq != std::string::npos))
                throw UsageError{messageBytes(translate("tamarek-cases", "unknown option '%1'").arg(wordText(a)))};
            std::string value;
            if (known->takesValue()) {
                if (eq != std::string::npos) {
                    value = a.substr(eq + 1);
                } else {
                    if (i + 1 == words.size())
                        throw UsageError{messageBytes(translate("tamarek-cases", "option '%1' needs a %2")
                                                          .arg(wordText(key), QString::fromUtf8(known->valueName)))};
                    value = words[++i];
                }
            }
            // One rule for every command: an option is given once (none is
            // a list), so a second one is never silently the one that counts.
            if (args.has(key))
                throw UsageError{
                    messageBytes(translate("tamarek-cases", "option '%1' is given more than once").arg(wordText(key)))};
            args.options_.emplace_back(key, std::move(value));
            continue;
        }
        if (args.positionals_.size() == maxPositionals) {
            if (maxPositionals == 0)
                throw UsageError{messageBytes(translate("tamarek-cases", "unexpected word '%1'").arg(wordText(a)))};
            throw UsageError{messageBytes(translate("tamarek-cases", "more than one FILE given ('%1', '%2')")
                                              .arg(wordText(args.positionals_.back()), wordText(a)))};
        }
        args.positionals_.push_back(a);
    }
    return args;
}

}  // namespace tamarek::cli
