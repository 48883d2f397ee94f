// A file that takes the place of another only once it is whole and on the
// disk: the manager's report, the workbook, a receipt saved from the preview.
// A full disk or a folder that may not be written must not cost the user the
// good file that was there, nor leave a broken one under its name.
//
// The new file is written under a hidden part name beside the one it
// replaces (partFileName: same folder, so the rename stays on one disk),
// flushed, checked, and then renamed over it in one step; the folder is
// flushed after. Until the rename the old file is exactly as it was, and any
// failure, or the object's end without putInPlace, removes the part file. A
// run that is killed may leave its part file, never a half file under the
// final name.
//
// The backup is not written this way: it never replaces a file, and it
// writes an unnamed file where the system offers one.
#pragma once

#include "store/platform_file.h"

#include <QByteArrayView>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace tamarek {

class FileReplacement {
public:
    // Creates the part file beside `target` at once, so that a folder that
    // cannot be written fails before any work is done. Never opens an
    // existing file. Throws IoError.
    explicit FileReplacement(std::filesystem::path target);
    ~FileReplacement();  // unless put in place, the part file is removed
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // For a writer that opens its file by name (libxlsxwriter).
    const std::filesystem::path& partName() const { return part_; }
    // Appends `bytes` to the part file. Throws IoError (Disk full when the
    // disk ran out part-way).
    void write(QByteArrayView bytes);
    // Flushes the part file to the disk, checks that it holds
    // `expectedBytes` (what the writer handed over; nothing for a writer
    // that reports itself whether all of it landed), renames it over the
    // target and flushes the folder. Throws IoError for the system's
    // failures and Error for a size that is not right; before the rename the
    // target is then as it was, after it (only the folder's flush can fail
    // there) the text says that the file was replaced.
    void putInPlace(std::optional<std::int64_t> expectedBytes);
    bool placed() const { return placed_; }  // the target is the new file

private:
    std::filesystem::path target_;
    std::filesystem::path part_;
    platform::FileHandle file_;
    std::int64_t written_ = 0;
    bool placed_ = false;
};

// `bytes` as the new contents of `target`, by a FileReplacement. Throws as
// putInPlace does.
void replaceFile(const std::filesystem::path& target, QByteArrayView bytes);

}  // namespace tamarek
