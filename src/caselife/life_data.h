// The rules and the working days a case file's deadlines are worked out
// with, read as every command does: the case file's folder first, then the
// files shipped beside the program.
#pragma once

#include "caselife/case_rules.h"
#include "caselife/working_calendar.h"
#include "store/program_folder.h"

#include <filesystem>

namespace tamarek::caselife {

struct LifeData {
    CaseRules rules;
    WorkingCalendar calendar;
};

// The shipped files are looked for from `programFolder` (dataFile), by
// default this program's own. Throws RulesError naming the file and the
// place that cannot be read.
LifeData loadLifeData(const std::filesystem::path& caseFile,
                      const std::filesystem::path& programFolder = tamarek::programFolder());

}  // namespace tamarek::caselife
