#include "caselife/life_data.h"

namespace tamarek::caselife {

LifeData loadLifeData(const std::filesystem::path& caseFile, const std::filesystem::path& programFolder) {
    const std::filesystem::path folder = caseFile.parent_path().empty() ? "." : caseFile.parent_path();
    return {CaseRules::load(dataFile(kRulesFileName, folder, programFolder)),
            WorkingCalendar::load(dataFile(kWorkingDaysFileName, folder, programFolder))};
}

}  // namespace tamarek::caselife
