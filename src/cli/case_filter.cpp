#include "cli/case_filter.h"

#include "casetext/convert.h"
#include "store/translation.h"

namespace tamarek::cli {
namespace {

std::optional<int> dayOption(const Arguments& args, const OptionSpec& option) {
    const auto text = args.value(option.name);
    if (!text) return std::nullopt;
    // The parser has checked that it is a day.
    return parseIsoDay(*text);
}

}  // namespace

std::optional<int> parseIsoDay(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int parts[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8};
    const std::size_t lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (std::size_t i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            parts[p] = parts[p] * 10 + (text[i] - '0');
        }
    return dayNumber(parts[0], parts[1], parts[2]);
}

CaseFilter CaseFilter::fromArguments(const Arguments& args) {
    CaseFilter f;
    f.from_ = dayOption(args, kFromOption);
    f.to_ = dayOption(args, kToOption);
    if (f.from_ && f.to_ && *f.to_ < *f.from_)
        throw UsageError{
            messageBytes(translate("tamarek-cases", "the range ends (--to %1) before it begins (--from %2)")
                             .arg(wordText(*args.value(kToOption.name)), wordText(*args.value(kFromOption.name))))};
    if (const auto claim = args.value(kClaimOption.name)) {
        const QString wanted = wordText(*claim);
        for (std::size_t i = 0; i < kClaimTexts.size(); ++i)
            if (wanted == QString::fromUtf16(kClaimTexts[i])) f.claim_ = i;
        if (!f.claim_)
            throw UsageError{messageBytes(
                translate(
                    "tamarek-cases",
                    "option '--claim': '%1' is none of the claims \"Csere\", \"Visszavétel\" and \"Szervizbe átvétel\"")
                    .arg(wanted))};
    }
    return f;
}

bool CaseFilter::matches(const RecordView& record) const {
    if (from_ || to_) {
        // The day a case was dropped off, as the listing shows it; a stored
        // value that is no date is in no range.
        const std::optional<int> day = storedDay(record.datum());
        if (!day) return false;
        if (from_ && *day < *from_) return false;
        if (to_ && *day > *to_) return false;
    }
    return !claim_ || storedClaim(record) == claim_;
}

}  // namespace tamarek::cli
