#include "cli/case_source.h"

#include "caselife/case_rules.h"
#include "caselife/journal.h"
#include "cli/cases_command.h"
#include "report/report_project.h"
#include "store/case_file.h"
#include "store/path_text.h"
#include "store/program_folder.h"
#include "store/translation.h"

#include <system_error>
#include <utility>

namespace tamarek::cli {
namespace {

// What the file is, for the one line that refuses it.
QString whatItIs(std::filesystem::file_type type) {
    switch (type) {
    case std::filesystem::file_type::fifo:
        return translate("tamarek-cases", "is a named pipe (FIFO), not a regular file");
    case std::filesystem::file_type::character:
        return translate("tamarek-cases", "is a character device, not a regular file");
    case std::filesystem::file_type::block: return translate("tamarek-cases", "is a block device, not a regular file");
    case std::filesystem::file_type::socket: return translate("tamarek-cases", "is a socket, not a regular file");
    default: return translate("tamarek-cases", "is not a regular file");
    }
}

}  // namespace

void refuseSpecialFile(const std::filesystem::path& path, const std::string& shown) {
    // stat, which opens nothing; a link counts as what it leads to.
    std::error_code ec;
    const std::filesystem::file_type type = std::filesystem::status(path, ec).type();
    if (ec || type == std::filesystem::file_type::regular || type == std::filesystem::file_type::directory ||
        type == std::filesystem::file_type::not_found)
        return;
    throw CommandFailure{shown + ": " + messageBytes(whatItIs(type)), kExitFailure};
}

void refuseInputAsOutput(const std::filesystem::path& output, const std::string& shown,
                         const std::filesystem::path& caseFile) {
    const std::filesystem::path folder = caseFile.parent_path().empty() ? "." : caseFile.parent_path();
    const std::filesystem::path program = programFolder();
    const std::pair<std::filesystem::path, const char*> inputs[] = {
        {caseFile, QT_TRANSLATE_NOOP("tamarek-cases", "the case file")},
        {caselife::journalPathFor(caseFile), QT_TRANSLATE_NOOP("tamarek-cases", "the case file's journal")},
        {folder / textPath(report::kProjectFileName), QT_TRANSLATE_NOOP("tamarek-cases", "a receipt layout")},
        {folder / textPath(report::kSettlementFileName), QT_TRANSLATE_NOOP("tamarek-cases", "a receipt layout")},
        {textPath(report::kProjectFileName), QT_TRANSLATE_NOOP("tamarek-cases", "a receipt layout")},
        {textPath(report::kSettlementFileName), QT_TRANSLATE_NOOP("tamarek-cases", "a receipt layout")},
        {folder / caselife::kRulesFileName, QT_TRANSLATE_NOOP("tamarek-cases", "a rules file")},
        {folder / caselife::kWorkingDaysFileName, QT_TRANSLATE_NOOP("tamarek-cases", "a rules file")},
        {caselife::dataFile(caselife::kRulesFileName, folder, program),
         QT_TRANSLATE_NOOP("tamarek-cases", "a rules file")},
        {caselife::dataFile(caselife::kWorkingDaysFileName, folder, program),
         QT_TRANSLATE_NOOP("tamarek-cases", "a rules file")},
    };
    for (const auto& [input, what] : inputs) {
        std::error_code ec;
        if (std::filesystem::equivalent(output, input, ec))
            throw CommandFailure{messageBytes(translate("tamarek-cases", "%1 is %2; nothing is written over it")
                                                  .arg(wordText(shown), translate("tamarek-cases", what))),
                                 kExitFailure};
    }
}

CaseSource caseSource(const Arguments& args, std::size_t fileIndex) {
    const auto& words = args.positionals();
    if (words.size() > fileIndex) return {wordPath(words[fileIndex]), words[fileIndex]};
    const std::u8string u8 = kCaseFileName.u8string();
    return {kCaseFileName, std::string(u8.begin(), u8.end())};
}

void scanCases(const CaseSource& source, const std::function<void(const RecordView&)>& visit,
               const std::function<void()>& start,
               const std::function<void(std::int64_t done, std::int64_t total)>& progress) {
    CaseFile file;
    file.bind(source.path);
    file.openForReading();
    if (start) start();
    TCaseRecord buffer;
    if (!progress) {
        file.scan(buffer, visit);
    } else {
        constexpr std::int64_t kEvery = 16384;
        const std::int64_t total = file.count();
        std::int64_t done = 0;
        file.scan(buffer, [&](const RecordView& r) {
            visit(r);
            if (++done % kEvery == 0) progress(done, total);
        });
    }
    file.close();
}

}  // namespace tamarek::cli
