#include "cli/event_command.h"

#include "caselife/journal.h"
#include "caselife/journal_entry.h"
#include "caselife/journal_writer.h"
#include "casetext/case_search.h"
#include "cli/case_source.h"
#include "cli/cases_command.h"
#include "cli/find_command.h"
#include "cli/life_words.h"
#include "store/translation.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cstdint>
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

// "a, b and c".
QString listed(QStringList items) {
    if (items.size() < 2) return items.join(QString());
    const QString last = items.takeLast();
    return translate("tamarek-cases", "%1 and %2", "the last two of a list")
        .arg(items.join(QStringLiteral(", ")), last);
}

QString word(std::string_view w) { return QString::fromLatin1(w.data(), static_cast<qsizetype>(w.size())); }
QString word(const std::string& w) { return wordText(w); }

EntryKind kindOf(const Arguments& args) {
    if (args.positionals().empty())
        throw UsageError{
            messageBytes(translate("tamarek-cases", "event needs a KIND: %1").arg(wordChoices(kKindWords)))};
    const std::string& given = args.positionals()[0];
    const auto kind = valueNamed(kKindWords, given);
    if (!kind)
        throw UsageError{messageBytes(translate("tamarek-cases", "'%1' is no kind of entry; KIND is %2")
                                          .arg(word(given), wordChoices(kKindWords)))};
    const std::vector<const OptionSpec*> taken = optionsOf(*kind);
    for (const OptionSpec* o : kKindOptions)
        if (args.has(o->name) && std::find(taken.begin(), taken.end(), o) == taken.end()) {
            QStringList names;
            for (const OptionSpec* t : taken) names << word(t->name);
            throw UsageError{messageBytes(translate("tamarek-cases", "%1 does not take %2; it takes %3")
                                              .arg(word(given), word(o->name), listed(names)))};
        }
    return *kind;
}

QString textOf(const Arguments& args, const OptionSpec& option) {
    const auto v = args.value(option.name);
    return v ? wordText(*v) : QString();
}

template <typename T, std::size_t N>
std::uint8_t wordOption(const Arguments& args, const OptionSpec& option, const std::array<Word<T>, N>& words,
                        EntryKind kind) {
    const auto v = args.value(option.name);
    if (!v)
        throw UsageError{messageBytes(translate("tamarek-cases", "%1 needs %2 %3")
                                          .arg(word(wordOf(kKindWords, kind)), word(option.name), wordChoices(words)))};
    const auto value = valueNamed(words, *v);
    if (!value)
        throw UsageError{messageBytes(translate("tamarek-cases", "option '%1': '%2' is none of %3")
                                          .arg(word(option.name), word(*v), wordChoices(words)))};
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
    switch (kind) {
    case EntryKind::SentToService:
        return NewEntry::sentToService(textOf(args, kServiceOption), textOf(args, kReferenceOption));
    case EntryKind::BackFromService: return NewEntry::backFromService(textOf(args, kTextOption));
    case EntryKind::CustomerTold:
        return NewEntry::customerTold(static_cast<caselife::ToldBy>(wordOption(args, kHowOption, kToldByWords, kind)),
                                      textOf(args, kWhatOption));
    case EntryKind::Closed:
        return NewEntry::closed(
            static_cast<caselife::Settlement>(wordOption(args, kSettlementOption, kSettlementWords, kind)),
            textOf(args, kReasonOption));
    case EntryKind::Note: return NewEntry::note(textOf(args, kTextOption));
    case EntryKind::Correction: {
        const auto v = args.value(kVoidsOption.name);
        if (!v)
            throw UsageError{messageBytes(
                translate("tamarek-cases", "correction needs --voids ENTRY, the number of the entry it voids"))};
        const auto voids = wholeNumber<std::uint32_t>(*v);
        if (!voids || *voids == caselife::format::kNoEntry)
            throw UsageError{messageBytes(
                translate("tamarek-cases", "option '--voids': '%1' is not the number of an entry").arg(word(*v)))};
        return NewEntry::correction(*voids, textOf(args, kReasonOption));
    }
    }
    return {};
}

// The positions of the cases whose serial number is `serial`, as find
// --serial finds them.
std::vector<std::int64_t> positionsOfSerial(const CaseSource& source, const std::string& serial) {
    const SerialQuery query(wordText(serial));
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
    const bool bySerial = args.has(kSerialOption.name);
    if (byPosition == bySerial)
        throw UsageError{messageBytes(translate("tamarek-cases", "event takes one of --position N and --serial TEXT"))};
    if (byPosition) {
        const std::string text = *args.value(kPositionOption.name);
        const auto n = wholeNumber<std::int64_t>(text);
        if (!n)
            throw UsageError{messageBytes(
                translate("tamarek-cases", "option '--position': '%1' is not a case's position (0, 1, 2, ...)")
                    .arg(word(text)))};
        return *n;
    }
    const std::string serial = *args.value(kSerialOption.name);
    const std::vector<std::int64_t> found = positionsOfSerial(source, serial);
    if (found.empty())
        throw CommandFailure{
            messageBytes(
                translate("tamarek-cases", "no case has the serial number %1; nothing was added").arg(word(serial))),
            kExitFindings};
    if (found.size() > 1) {
        QStringList positions;
        for (const std::int64_t p : found) positions << QString::number(p);
        throw CommandFailure{
            messageBytes(translate("tamarek-cases",
                                   "the serial number %1 names %2 cases, at positions %3; give the case "
                                   "with --position N. Nothing was added")
                             .arg(word(serial), QString::number(found.size()), listed(positions))),
            kExitFindings};
    }
    return found[0];
}

// Why the library refused the entry, in the command line's words.
QString problemText(caselife::EntryProblem p) {
    using P = caselife::EntryProblem;
    switch (p) {
    case P::NoClerk: return translate("tamarek-cases", "The entry names no clerk.");
    case P::ClerkTooLong: return translate("tamarek-cases", "The clerk's name is too long.");
    case P::NoTimeZone: return translate("tamarek-cases", "The clock's offset from UTC is no time zone's.");
    case P::TimeOutOfRange: return translate("tamarek-cases", "The clock is set outside the years 1 to 9999.");
    case P::TextTooLong: return translate("tamarek-cases", "A text is too long.");
    case P::DetailNotTaken: return translate("tamarek-cases", "This kind of entry has no detail.");
    case P::VoidsNotTaken: return translate("tamarek-cases", "Only a correction voids an entry.");
    case P::NoKind: return translate("tamarek-cases", "This kind of entry does not exist.");
    case P::NoService: return translate("tamarek-cases", "Name the service the product is sent to.");
    case P::NoToldBy: return translate("tamarek-cases", "Say how the customer was told.");
    case P::NoToldWhat: return translate("tamarek-cases", "Say what the customer was told.");
    case P::NoSettlement: return translate("tamarek-cases", "Say how the claim was settled.");
    case P::RejectionNeedsReason: return translate("tamarek-cases", "A rejection needs its reason.");
    case P::SettlementNeedsReason:
        return translate("tamarek-cases", "The settlement is not what the customer claimed: give the reason.");
    case P::EmptyNote: return translate("tamarek-cases", "The note is empty.");
    case P::CorrectionNeedsWhy: return translate("tamarek-cases", "Say why the entry is corrected.");
    case P::CaseClosed:
        return translate("tamarek-cases",
                         "The case is closed: it takes only a note, or a correction (which may void the close).");
    case P::AlreadyAtService: return translate("tamarek-cases", "The product is at a service already.");
    case P::NotAtService: return translate("tamarek-cases", "The product is at no service: it was not sent to one.");
    case P::VoidsNoEntry:
        return translate("tamarek-cases", "A correction voids an earlier entry of the same case; --voids names none.");
    case P::VoidsCorrection:
        return translate("tamarek-cases", "A correction cannot be voided; add the voided step again instead.");
    case P::VoidsVoided: return translate("tamarek-cases", "That entry is voided already.");
    }
    return {};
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
    } catch (const caselife::EntryRefused& e) {
        throw CommandFailure{
            messageBytes(translate("tamarek-cases", "%1 Nothing was added.").arg(problemText(e.problem()))),
            kExitFindings};
    } catch (const caselife::JournalError& e) {
        throw CommandFailure{messageBytes(translate("tamarek-cases", "%1 Nothing was added.").arg(e.text())),
                             kExitFindings};
    }
    writeLine(out,
              translate("tamarek-cases", "added entry %1 (%2) about the case at position %3")
                  .arg(QString::number(added.sequence), word(wordOf(kKindWords, kind)), QString::number(position)));
    return kExitOk;
}

}  // namespace tamarek::cli
