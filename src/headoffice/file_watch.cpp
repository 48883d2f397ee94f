// What the watches of every system share: where a link ends.
#include "headoffice/file_watch.h"

#include <system_error>

namespace tamarek::headoffice {

std::filesystem::path FileWatch::endOfLinks(const std::filesystem::path& file) {
    std::filesystem::path at = file;
    std::error_code error;
    // As many links as the system itself follows before it gives up.
    for (int links = 0; links < 40 && std::filesystem::is_symlink(at, error); ++links) {
        const std::filesystem::path next = std::filesystem::read_symlink(at, error);
        if (error) break;
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    return at;
}

std::filesystem::path FileWatch::folderOf(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace tamarek::headoffice
