#include "cli/case_source.h"

#include "store/case_file.h"

namespace tamarek::cli {

CaseSource caseSource(const Arguments& args, std::size_t fileIndex) {
    const auto& words = args.positionals();
    if (words.size() > fileIndex) return {wordPath(words[fileIndex]), words[fileIndex]};
    const std::u8string u8 = kCaseFileName.u8string();
    return {kCaseFileName, std::string(u8.begin(), u8.end())};
}

void scanCases(const CaseSource& source, const std::function<void(const RecordView&)>& visit,
               const std::function<void()>& start) {
    CaseFile file;
    file.bind(source.path);
    file.openForReading();
    if (start) start();
    TCaseRecord buffer;
    file.scan(buffer, visit);
    file.close();
}

void scanCasesInParallel(const CaseSource& source, std::size_t threads,
                         const std::function<void(std::size_t, const RecordView&)>& visit,
                         const std::function<void(std::size_t)>& inOrder) {
    CaseFile file;
    file.bind(source.path);
    file.openForReading();
    file.scanInParallel(threads, visit, inOrder);
    file.close();
}

}  // namespace tamarek::cli
