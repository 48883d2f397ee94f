#include "store/file_replacement.h"

#include "store/errors.h"
#include "store/path_text.h"

#include <system_error>

namespace tamarek {
namespace {

std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
}

}  // namespace

FileReplacement::FileReplacement(std::filesystem::path target)
    : target_(std::move(target)), part_(target_.parent_path() / partFileName(target_)),
      file_(platform::createNewFile(part_)) {}

FileReplacement::~FileReplacement() {
    platform::closeFile(file_);
    std::error_code ignored;
    if (!placed_) std::filesystem::remove(part_, ignored);
}

void FileReplacement::write(QByteArrayView bytes) {
    platform::writeAt(file_, written_, bytes.data(), static_cast<std::size_t>(bytes.size()));
    written_ += bytes.size();
}

void FileReplacement::putInPlace(std::optional<std::int64_t> expectedBytes) {
    platform::syncFile(file_);
    // A writer that lost bytes without saying so (a full disk under a
    // buffered writer) shows here, before anything is replaced.
    const std::int64_t size = platform::fileSize(file_);
    if (expectedBytes && size != *expectedBytes)
        throw Error(QStringLiteral("it holds %1 bytes on the disk, not the %2 written").arg(size).arg(*expectedBytes));
    platform::closeFile(file_);
    platform::renameReplacing(part_, target_);
    placed_ = true;
    try {
        platform::syncFolder(folderOf(target_));
    } catch (const IoError& e) {
        throw Error(QStringLiteral("%1 (flushing its folder; the file was replaced)").arg(e.text()));
    }
}

void replaceFile(const std::filesystem::path& target, QByteArrayView bytes) {
    FileReplacement file(target);
    file.write(bytes);
    file.putInPlace(bytes.size());
}

}  // namespace tamarek
