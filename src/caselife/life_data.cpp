#include "caselife/life_data.h"

#include <QCoreApplication>

#include <optional>

namespace tamarek::caselife {

LifeData loadLifeData(const std::filesystem::path& caseFile) {
    // The shipped files are found beside the program, which Qt can name only
    // while an application object runs; a command line runs none, so one is
    // made for as long as they are read.
    static int argc = 1;
    static char name[] = "tamarek-cases";
    static char* argv[] = {name, nullptr};
    std::optional<QCoreApplication> app;
    if (!QCoreApplication::instance()) app.emplace(argc, argv);
    const std::filesystem::path folder = caseFile.parent_path().empty() ? "." : caseFile.parent_path();
    return {CaseRules::load(dataFile(kRulesFileName, folder)),
            WorkingCalendar::load(dataFile(kWorkingDaysFileName, folder))};
}

}  // namespace tamarek::caselife
