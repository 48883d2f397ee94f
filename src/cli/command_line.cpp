#include "cli/command_line.h"

#include "cli/case_filter.h"
#include "store/translation.h"

#include <QStringList>

#include <algorithm>
#include <charconv>

namespace tamarek::cli {
namespace {

bool isOption(const std::string& a) { return a.size() > 1 && a[0] == '-'; }

QString joined(std::span<const std::string_view> words) {
    QStringList list;
    for (std::string_view w : words) list << QString::fromUtf8(w.data(), static_cast<qsizetype>(w.size()));
    return list.join(QStringLiteral(", "));
}

// Refuses a value that is not of the option's kind, in that kind's words.
void checkValue(const OptionSpec& option, const std::string& value) {
    const QString name = QString::fromUtf8(option.name.data(), static_cast<qsizetype>(option.name.size()));
    switch (option.kind) {
    case ValueKind::Text: return;
    case ValueKind::WholeNumber: {
        std::int64_t n = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        const bool digits = !value.empty() &&
                            std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (digits && ec == std::errc() && end == value.data() + value.size() && n >= option.minimum) return;
        throw UsageError{
            messageBytes(translate("tamarek-cases", "option '%1': '%2' is not a whole number of at least %3")
                             .arg(name, wordText(value))
                             .arg(option.minimum))};
    }
    case ValueKind::Day:
        if (parseIsoDay(value)) return;
        throw UsageError{messageBytes(translate("tamarek-cases", "option '%1': '%2' is not a date written yyyy-mm-dd")
                                          .arg(name, wordText(value)))};
    case ValueKind::Word:
        if (std::find(option.words.begin(), option.words.end(), value) != option.words.end()) return;
        throw UsageError{messageBytes(translate("tamarek-cases", "option '%1': '%2' is none of %3")
                                          .arg(name, wordText(value), joined(option.words)))};
    }
}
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
            if (known == options.end())
                throw UsageError{messageBytes(translate("tamarek-cases", "unknown option '%1'").arg(wordText(a)))};
            if (!known->takesValue() && eq != std::string::npos)
                throw UsageError{
                    messageBytes(translate("tamarek-cases", "option '%1' takes no value").arg(wordText(key)))};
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
                checkValue(*known, value);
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
