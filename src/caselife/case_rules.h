// The legal numbers of a warranty case: the deadlines, the warranty's price
// bands and how long records are kept. They live in share/case-rules.json,
// which a shop may update when the law changes; nothing here knows a number
// of the law (docs/case-life.md names the sources).
#pragma once

#include "store/errors.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tamarek::caselife {

inline constexpr std::string_view kRulesFileName = "case-rules.json";
inline constexpr std::string_view kWorkingDaysFileName = "working-days.json";

// A data file that cannot be read as it stands; the text names the file and
// the place in it.
class RulesError : public Error {
public:
    using Error::Error;
};

// Where a data file is looked for: the case file's folder first, so that a
// shop's own copy wins, then the share/tamarek folder beside the bin that
// `programFolder` is (installed or built), or on Windows `programFolder`
// itself. The first that exists; the shipped place when neither does, so
// that the error names it (the case file's folder when no program folder is
// known).
std::filesystem::path dataFile(std::string_view name, const std::filesystem::path& caseFolder,
                               const std::filesystem::path& programFolder);

// Prices in whole forints (the forint has had no fillér since 1999).
struct WarrantyBand {
    std::int64_t lowest = 0;              // the lowest price the band holds
    std::optional<std::int64_t> highest;  // the highest; nothing: no upper bound
    int years = 0;
    bool holds(std::int64_t price) const { return price >= lowest && (!highest || price <= *highest); }
};

// The bands for purchases from one day on (until the next era).
struct WarrantyEra {
    std::optional<int> purchasedFrom;  // a day number; nothing: every purchase before the next era
    std::vector<WarrantyBand> bands;
};

struct CaseRules {
    int answerWorkingDays = 0;
    int repairDays = 0;
    std::array<bool, 3> repairClaims{};  // by claim, in the order of kClaimTexts
    int quickReplacementWorkingDays = 0;
    std::array<bool, 3> quickReplacementClaims{};
    int keepRecordsYears = 0;
    std::vector<WarrantyEra> warranty;  // the newest era first

    // The era a purchase on `day` falls in; nothing when none holds it.
    const WarrantyEra* eraFor(int day) const;

    // Throws RulesError naming `name` and the place.
    static CaseRules parse(const QByteArray& json, const QString& name);
    static CaseRules load(const std::filesystem::path& file);
};

}  // namespace tamarek::caselife
