#include "cli/case_source.h"

#include "cli/cases_command.h"
#include "store/case_file.h"
#include "store/translation.h"

#include <system_error>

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

}  // namespace tamarek::cli
