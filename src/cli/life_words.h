// The words in which tamarek-cases writes and reads a case's life: the kinds
// of journal entry that `event` takes, how a customer was told, how a claim
// was settled, and the states and urgencies that `status` writes. Plain
// English words, one for each value, so that a service partner's script can
// write them and a spreadsheet can filter on them; `event` reads the very
// words that `status` writes.
#pragma once

#include "caselife/case_life.h"
#include "caselife/deadlines.h"
#include "caselife/journal_entry.h"

#include "store/translation.h"

#include <QString>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tamarek::cli {

template <typename T>
struct Word {
    T value;
    std::string_view word;
};

inline constexpr std::array<Word<caselife::EntryKind>, 6> kKindWords = {{
    {caselife::EntryKind::SentToService, "sent-to-service"},
    {caselife::EntryKind::BackFromService, "back-from-service"},
    {caselife::EntryKind::CustomerTold, "customer-told"},
    {caselife::EntryKind::Closed, "closed"},
    {caselife::EntryKind::Note, "note"},
    {caselife::EntryKind::Correction, "correction"},
}};

inline constexpr std::array<Word<caselife::ToldBy>, 5> kToldByWords = {{
    {caselife::ToldBy::Phone, "phone"},
    {caselife::ToldBy::Sms, "sms"},
    {caselife::ToldBy::Email, "e-mail"},
    {caselife::ToldBy::Letter, "letter"},
    {caselife::ToldBy::InPerson, "in-person"},
}};

inline constexpr std::array<Word<caselife::Settlement>, 5> kSettlementWords = {{
    {caselife::Settlement::Repaired, "repaired"},
    {caselife::Settlement::Replaced, "replaced"},
    {caselife::Settlement::PriceReduced, "price-reduced"},
    {caselife::Settlement::Refunded, "refunded"},
    {caselife::Settlement::Rejected, "rejected"},
}};

// The words alone, for the option table's check of --how and --settlement.
template <typename T, std::size_t N>
constexpr std::array<std::string_view, N> wordsOf(const std::array<Word<T>, N>& words) {
    std::array<std::string_view, N> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = words[i].word;
    return out;
}
inline constexpr auto kToldByNames = wordsOf(kToldByWords);
inline constexpr auto kSettlementNames = wordsOf(kSettlementWords);

inline constexpr std::array<Word<caselife::CaseState>, 4> kStateWords = {{
    {caselife::CaseState::Open, "open"},
    {caselife::CaseState::AtService, "at-service"},
    {caselife::CaseState::ReadyToCollect, "ready-to-collect"},
    {caselife::CaseState::Closed, "closed"},
}};

inline constexpr std::array<Word<caselife::Urgency>, 3> kUrgencyWords = {{
    {caselife::Urgency::Within, "within"},
    {caselife::Urgency::DueToday, "due-today"},
    {caselife::Urgency::Overdue, "overdue"},
}};

// The word of `value`; empty for a value the table does not hold (a detail
// byte no writer puts down).
template <typename T, std::size_t N>
std::string_view wordOf(const std::array<Word<T>, N>& words, T value) {
    for (const Word<T>& w : words)
        if (w.value == value) return w.word;
    return {};
}

template <typename T, std::size_t N>
std::optional<T> valueNamed(const std::array<Word<T>, N>& words, std::string_view word) {
    for (const Word<T>& w : words)
        if (w.word == word) return w.value;
    return std::nullopt;
}

// Every word of the table, for a message: "phone, sms, e-mail, letter or in-person".
template <typename T, std::size_t N>
QString wordChoices(const std::array<Word<T>, N>& words) {
    QString first;
    for (std::size_t i = 0; i + 1 < N; ++i)
        first += (i > 0 ? QStringLiteral(", ") : QString()) + QString::fromLatin1(words[i].word);
    return translate("tamarek-cases", "%1 or %2", "the last two of a list of words")
        .arg(first, QString::fromLatin1(words[N - 1].word));
}

}  // namespace tamarek::cli
