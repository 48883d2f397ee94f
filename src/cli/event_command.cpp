#include "cli/event_command.h"

#include "caselife/journal.h"
#include "caselife/journal_entry.h"
#include "caselife/journal_writer.h"
#include "casetext/case_search.h"
#include "cli/case_source.h"
#include "cli/cases_command.h"
#include "cli/life_words.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <vector>

namespace tamarek::cli {
namespace {

using caselife::EntryKind;
using caselife::NewEntry;

// The options each kind takes besides --position and --serial.
std::vector<const OptionSpec*> optionsOf(EntryKind kind) {
    switch (kind) {
    case EntryKind::SentToService: return {&kServiceOption, &kReferenceOption};
    case EntryKind::BackFromService: return {&kTextOption};
    case EntryKind::CustomerTold: return {&kHowOption, &kWhatOption};
    case EntryKind::Closed: return {&kSettlementOption, &kReasonOption};
    case EntryKind::Note: return {&kTextOption};
    case EntryKind::Correction: return {&kVoidsOption, &kReasonOption};
    }
    return {};
}

constexpr const OptionSpec* kKindOptions[] = {&kServiceOption,    &kReferenceOption, &kHowOption,  &kWhatOption,
                                              &kSettlementOption, &kReasonOption,    &kTextOption, &kVoidsOption};

std::string optionNames(const std::vector<const OptionSpec*>& options) {
    std::string names;
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (i > 0) names += i + 1 == options.size() ? " and " : ", ";
        names += options[i]->name;
    }
    return names;
}

EntryKind kindOf(const Arguments& args) {
    if (args.positionals().empty()) throw UsageError{"event needs a KIND: " + wordChoices(kKindWords)};
    const std::string& word = args.positionals()[0];
    const auto kind = valueNamed(kKindWords, word);
    if (!kind) throw UsageError{"'" + word + "' is no kind of entry; KIND is " + wordChoices(kKindWords)};
    const std::vector<const OptionSpec*> taken = optionsOf(*kind);
    for (const OptionSpec* o : kKindOptions)
        if (args.has(o->name) && std::find(taken.begin(), taken.end(), o) == taken.end())
            throw UsageError{word + " does not take " + std::string(o->name) + "; it takes " + optionNames(taken)};
    return *kind;
}

QString textOf(const Arguments& args, const OptionSpec& option) {
    const auto v = args.value(option.name);
    return v ? QString::fromLocal8Bit(*v) : QString();
}

template <typename T, std::size_t N>
std::uint8_t wordOption(const Arguments& args, const OptionSpec& option, const std::array<Word<T>, N>& words,
                        std::string_view kind) {
    const auto v = args.value(option.name);
    if (!v) throw UsageError{std::string(kind) + " needs " + std::string(option.name) + " " + wordChoices(words)};
    const auto value = valueNamed(words, *v);
    if (!value)
        throw UsageError{"option '" + std::string(option.name) + "': '" + *v + "' is none of " + wordChoices(words)};
    return static_cast<std::uint8_t>(*value);
}

template <typename T>
std::optional<T> wholeNumber(const std::string& text) {
    T n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < 0) return std::nullopt;
    return n;
}

NewEntry entryOf(const Arguments& args, EntryKind kind) {
    const std::string_view word = wordOf(kKindWords, kind);
    switch (kind) {
    case EntryKind::SentToService:
        return NewEntry::sentToService(textOf(args, kServiceOption), textOf(args, kReferenceOption));
    case EntryKind::BackFromService: return NewEntry::backFromService(textOf(args, kTextOption));
    case EntryKind::CustomerTold:
        return NewEntry::customerTold(static_cast<caselife::ToldBy>(wordOption(args, kHowOption, kToldByWords, word)),
                                      textOf(args, kWhatOption));
    case EntryKind::Closed:
        return NewEntry::closed(
            static_cast<caselife::Settlement>(wordOption(args, kSettlementOption, kSettlementWords, word)),
            textOf(args, kReasonOption));
    case EntryKind::Note: return NewEntry::note(textOf(args, kTextOption));
    case EntryKind::Correction: {
        const auto v = args.value(kVoidsOption.name);
        if (!v) throw UsageError{"correction needs --voids ENTRY, the number of the entry it voids"};
        const auto voids = wholeNumber<std::uint32_t>(*v);
        if (!voids || *voids == caselife::format::kNoEntry)
            throw UsageError{"option '--voids': '" + *v + "' is not the number of an entry"};
        return NewEntry::correction(*voids, textOf(args, kReasonOption));
    }
    }
    return {};
}

// The positions of the cases whose serial number is `serial`, written as
// find --serial takes it.
std::vector<std::int64_t> positionsOfSerial(const CaseSource& source, const std::string& serial) {
    const SerialQuery query(QString::fromLocal8Bit(serial));
    std::vector<std::int64_t> found;
    std::int64_t at = 0;
    scanCases(source, [&](const RecordView& r) {
        if (query.matches(r)) found.push_back(at);
        ++at;
    });
    return found;
}

std::int64_t casePosition(const Arguments& args, const CaseSource& source) {
    const bool byPosition = args.has(kPositionOption.name);
    const bool bySerial = args.has(kEventSerialOption.name);
    if (byPosition == bySerial) throw UsageError{"event takes one of --position N and --serial S"};
    if (byPosition) {
        const std::string text = *args.value(kPositionOption.name);
        const auto n = wholeNumber<std::int64_t>(text);
        if (!n) throw UsageError{"option '--position': '" + text + "' is not a case's position (0, 1, 2, ...)"};
        return *n;
    }
    const std::string serial = *args.value(kEventSerialOption.name);
    const std::vector<std::int64_t> found = positionsOfSerial(source, serial);
    if (found.empty())
        throw CommandFailure{"no case has the serial number " + serial + "; nothing was added", kExitFindings};
    if (found.size() > 1) {
        std::string positions;
        for (std::size_t i = 0; i < found.size(); ++i) {
            if (i > 0) positions += i + 1 == found.size() ? " and " : ", ";
            positions += std::to_string(found[i]);
        }
        throw CommandFailure{"the serial number " + serial + " names " + std::to_string(found.size()) +
                                 " cases, at positions " + positions +
                                 "; give the case with --position N. Nothing was added",
                             kExitFindings};
    }
    return found[0];
}

}  // namespace

int runEvent(const Arguments& args, std::ostream& out, std::ostream&) {
    const EntryKind kind = kindOf(args);
    const NewEntry entry = entryOf(args, kind);
    const CaseSource source = caseSource(args, 1);
    const std::int64_t position = casePosition(args, source);
    caselife::AppendedEntry added;
    try {
        added = caselife::appendEntry(source.path, position, entry, caselife::EntryStamp::now());
    } catch (const caselife::JournalError& e) {
        throw CommandFailure{e.text().toLocal8Bit().toStdString() + " Nothing was added.", kExitFindings};
    }
    writeLine(out, QStringLiteral("added entry %1 (%2) about the case at position %3")
                       .arg(added.sequence)
                       .arg(QString::fromLatin1(wordOf(kKindWords, kind)))
                       .arg(position));
    return kExitOk;
}

}  // namespace tamarek::cli
