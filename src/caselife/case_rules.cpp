#include "caselife/case_rules.h"

#include "caselife/data_file.h"
#include "store/case_record.h"
#include "store/path_text.h"
#include "store/translation.h"

#include <algorithm>

namespace tamarek::caselife {
namespace {

// The claims a rule holds for, by their texts as the desk stores them.
std::array<bool, 3> claims(const data::Reader& r, const QJsonValue& v, const QString& place) {
    std::array<bool, 3> holds{};
    const QJsonArray list = r.array(v, place);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString claim = r.text(list[i], QStringLiteral("%1[%2]").arg(place).arg(i));
        const auto* found = std::find_if(kClaimTexts.begin(), kClaimTexts.end(),
                                         [&](const char16_t* c) { return claim == QString::fromUtf16(c); });
        if (found == kClaimTexts.end())
            r.fail(QStringLiteral("%1[%2]").arg(place).arg(i),
                   translate("tamarek::caselife",
                             "\"%1\" is none of the claims \"Csere\", \"Visszavétel\", \"Szervizbe átvétel\"")
                       .arg(claim));
        holds[static_cast<std::size_t>(found - kClaimTexts.begin())] = true;
    }
    return holds;
}

// A band as the decree words it: from a price ("from", reaching it) or above
// one ("over"), perhaps up to one ("upTo", not above it).
WarrantyBand band(const data::Reader& r, const QJsonObject& o, const QString& place) {
    WarrantyBand b;
    const bool from = o.contains(QLatin1String("from"));
    if (from == o.contains(QLatin1String("over")))
        r.fail(place, translate("tamarek::caselife",
                                "one of \"from\" (the price reaches) and \"over\" (the price is above) is wanted"));
    b.lowest = from ? r.whole(o.value(QLatin1String("from")), place + QLatin1String(".from"), 0)
                    : r.whole(o.value(QLatin1String("over")), place + QLatin1String(".over"), 0) + 1;
    if (o.contains(QLatin1String("upTo")))
        b.highest = r.whole(o.value(QLatin1String("upTo")), place + QLatin1String(".upTo"), b.lowest);
    b.years = static_cast<int>(r.whole(o.value(QLatin1String("years")), place + QLatin1String(".years"), 1));
    return b;
}

}  // namespace

std::filesystem::path dataFile(std::string_view name, const std::filesystem::path& caseFolder,
                               const std::filesystem::path& programFolder) {
    const std::filesystem::path file(std::u8string(name.begin(), name.end()));
    const std::filesystem::path own = caseFolder / file;
    std::error_code ec;
    if (std::filesystem::exists(own, ec) || programFolder.empty()) return own;
#ifdef _WIN32
    // Installed on Windows, the program's folder holds everything it ships.
    return programFolder / file;
#else
    return (programFolder / ".." / "share" / "tamarek" / file).lexically_normal();
#endif
}

const WarrantyEra* CaseRules::eraFor(int day) const {
    for (const WarrantyEra& era : warranty)
        if (!era.purchasedFrom || day >= *era.purchasedFrom) return &era;
    return nullptr;
}

CaseRules CaseRules::parse(const QByteArray& json, const QString& name) {
    const data::Reader r(name);
    const QJsonObject top = r.document(json);
    const auto field = [&](const QString& object, const char* key) {
        return r.object(top.value(object), object).value(QLatin1String(key));
    };
    const auto number = [&](const QString& object, const char* key, std::int64_t lowest) {
        return static_cast<int>(r.whole(field(object, key), object + QLatin1Char('.') + QLatin1String(key), lowest));
    };
    CaseRules rules;
    rules.answerWorkingDays = number(QStringLiteral("answer"), "workingDays", 1);
    rules.repairDays = number(QStringLiteral("repair"), "days", 1);
    rules.repairClaims = claims(r, field(QStringLiteral("repair"), "claims"), QStringLiteral("repair.claims"));
    rules.quickReplacementWorkingDays = number(QStringLiteral("quickReplacement"), "workingDays", 1);
    rules.quickReplacementClaims = claims(r, field(QStringLiteral("quickReplacement"), "claims"),
                                          QStringLiteral("quickReplacement.claims"));
    rules.keepRecordsYears = number(QStringLiteral("keepRecords"), "years", 1);

    const QJsonArray eras = r.array(top.value(QLatin1String("warranty")), QStringLiteral("warranty"));
    for (qsizetype i = 0; i < eras.size(); ++i) {
        const QString place = QStringLiteral("warranty[%1]").arg(i);
        const QJsonObject o = r.object(eras[i], place);
        WarrantyEra era;
        const QJsonValue from = o.value(QLatin1String("purchasedFrom"));
        if (!from.isNull()) era.purchasedFrom = r.isoDay(from, place + QLatin1String(".purchasedFrom"));
        const QJsonArray bands = r.array(o.value(QLatin1String("bands")), place + QLatin1String(".bands"));
        for (qsizetype b = 0; b < bands.size(); ++b) {
            const QString bandPlace = place + QStringLiteral(".bands[%1]").arg(b);
            era.bands.push_back(band(r, r.object(bands[b], bandPlace), bandPlace));
        }
        // Newest first, and only the last (oldest) may be open-ended: an era
        // holds from its day until the one before it in the list begins.
        if (!rules.warranty.empty() &&
            (!rules.warranty.back().purchasedFrom ||
             (era.purchasedFrom && *era.purchasedFrom >= *rules.warranty.back().purchasedFrom)))
            r.fail(place,
                   translate("tamarek::caselife",
                             "the eras are listed newest first, and only the last may have \"purchasedFrom\": null"));
        rules.warranty.push_back(std::move(era));
    }
    return rules;
}

CaseRules CaseRules::load(const std::filesystem::path& file) {
    return parse(data::fileBytes(file), pathText(file.filename()));
}

}  // namespace tamarek::caselife
