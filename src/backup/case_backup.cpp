#include "backup/case_backup.h"

#include "backup/backup_name.h"
#include "caselife/journal.h"
#include "caselife/journal_io.h"
#include "caselife/journal_reader.h"
#include "store/aligned_block.h"
#include "store/case_record.h"
#include "store/path_text.h"
#include "store/platform_file.h"
#include "store/translation.h"

#include <algorithm>
#include <cstring>
#include <system_error>

namespace tamarek {
namespace {

namespace fs = std::filesystem;
using Progress = std::function<void(std::int64_t done, std::int64_t total)>;

[[noreturn]] void fail(const QString& text) { throw BackupError(text); }

// The backup's words in the user's language; the case file's error texts
// inside them stay the desk's own.
QString said(const char* text) { return translate("backup", text); }

[[noreturn]] void failWithSystemError(const fs::path& where, const std::error_code& ec, const QString& after) {
    fail(QStringLiteral("%1: %2%3").arg(pathText(where), platform::systemError(ec.value()).text(), after));
}

void requireFolder(const fs::path& folder) {
    std::error_code ec;
    const bool isFolder = fs::is_directory(folder, ec);
    if (ec) failWithSystemError(folder, ec, said(QT_TRANSLATE_NOOP("backup", " (the backup folder)")));
    if (!isFolder) fail(said(QT_TRANSLATE_NOOP("backup", "%1 is not a folder")).arg(pathText(folder)));
}

// The folder's backups of `source`, oldest first.
std::vector<fs::path> backupsIn(const fs::path& folder, const fs::path& source) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!isBackupFileName(it->path().filename(), source)) continue;
        std::error_code typeError;
        if (it->symlink_status(typeError).type() == fs::file_type::regular) found.push_back(it->path());
    }
    if (ec) failWithSystemError(folder, ec, said(QT_TRANSLATE_NOOP("backup", " (reading the backup folder)")));
    std::sort(found.begin(), found.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    return found;
}

// Every file of the folder named as a backup of some case file: a source
// among them, by any name, is refused, as a backup of itself would be.
std::vector<fs::path> anyBackupsIn(const fs::path& folder) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const QString name = pathText(it->path().filename());
        const qsizetype dash = name.size() - static_cast<qsizetype>(pathText(it->path().extension()).size()) - 16;
        if (dash <= 0 || !isBackupFileName(it->path().filename(), textPath(name.left(dash) + name.mid(dash + 16))))
            continue;
        std::error_code typeError;
        if (it->symlink_status(typeError).type() == fs::file_type::regular) found.push_back(it->path());
    }
    return found;
}

void refuseOwnSource(const fs::path& source, const std::vector<fs::path>& backups) {
    for (const fs::path& b : backups) {
        std::error_code ec;
        if (fs::equivalent(source, b, ec))
            fail(said(QT_TRANSLATE_NOOP("backup",
                                        "%1 is the backup %2 itself; a backup is not taken into the folder of its own "
                                        "source, where it could replace or remove it"))
                     .arg(pathText(source), pathText(b)));
    }
}

// The byte count of the source's whole records, read while no desk is
// half-way through a save.
std::int64_t wholeRecordBytes(platform::FileHandle source, std::int64_t& tailBytes) {
    platform::lockShared(source);
    std::int64_t size = 0;
    try {
        size = platform::fileSize(source);
    } catch (...) {
        platform::unlock(source);
        throw;
    }
    platform::unlock(source);
    const auto record = static_cast<std::int64_t>(kRecordSize);
    tailBytes = size % record;
    return size - tailBytes;
}

// Copies the source's first `size` bytes into `out` piece by piece, and
// reads each piece back at once and compares it with what was read from the
// source, while both are still in the processor's cache: the offset of the
// first byte where the copy differs, or nothing when it holds exactly them.
// The read back comes from the system's cache, before the flush: it proves
// what was handed to the system, not what the disk will keep.
// Each stretch is sent on its way to the disk as soon as it is written.
// `progress`, when set, is told the records copied after each piece.
std::optional<std::int64_t> copyAndReadBack(platform::FileHandle source, platform::FileHandle out, std::int64_t size,
                                            const Progress& progress) {
    constexpr std::int64_t kPiece = 1 << 20;
    constexpr std::int64_t kFlushEvery = 64 << 20;
    constexpr auto kRecord = static_cast<std::int64_t>(kRecordSize);
    const AlignedBlock read(kPiece), readBack(kPiece);
    std::int64_t flushed = 0;
    for (std::int64_t at = 0; at < size;) {
        const auto want = static_cast<std::size_t>(std::min(size - at, kPiece));
        if (platform::readAt(source, at, read.data(), want) != want) throw IoError(IoError::ReadBeyondEnd);
        platform::writeAt(out, at, read.data(), want);
        const std::size_t got = platform::readAt(out, at, readBack.data(), want);
        if (got != want || std::memcmp(read.data(), readBack.data(), want) != 0) {
            std::size_t i = 0;
            while (i < got && read.data()[i] == readBack.data()[i]) ++i;
            return at + static_cast<std::int64_t>(i);
        }
        at += static_cast<std::int64_t>(want);
        if (progress) progress(at / kRecord, size / kRecord);
        if (at - flushed >= kFlushEvery || at == size) {
            platform::startFlush(out, flushed, at - flushed);
            flushed = at;
        }
    }
    const std::int64_t written = platform::fileSize(out);
    if (written != size) return std::min(written, size);
    return std::nullopt;
}

QString alreadyExists(const fs::path& backup) {
    return said(QT_TRANSLATE_NOOP("backup",
                                  "%1 already exists (a backup taken in the same second); it was left as it is and no "
                                  "new backup was written"))
        .arg(pathText(backup));
}

QString noBackup() { return said(QT_TRANSLATE_NOOP("backup", "; no backup was written")); }

// Where the copy is written until it is whole: a file with no name yet where
// the system has them (a killed run then leaves nothing), else a hidden part
// file beside the backup.
class CopyFile {
public:
    CopyFile(const fs::path& folder, const fs::path& backup)
        : part_(folder / partFileName(backup.filename())), file_(create(folder)) {}
    // Closes the copy and, unless it has its name, removes what is left of it:
    // a failure anywhere in writeCopy leaves nothing behind.
    ~CopyFile() {
        file_.close();
        std::error_code ignored;
        if (!unnamed_ && !named_) fs::remove(part_, ignored);
    }
    CopyFile(const CopyFile&) = delete;
    CopyFile& operator=(const CopyFile&) = delete;

    platform::FileHandle get() const { return file_.get(); }
    const fs::path& shownName() const { return part_; }
    // Gives the copy the backup's name; false when that name is taken.
    bool name(const fs::path& backup) {
        if (unnamed_) {
            named_ = platform::nameUnnamedFile(file_.get(), backup);
        } else {
            file_.close();
            named_ = platform::renameNoReplace(part_, backup);
        }
        return named_;
    }
    void close() { file_.close(); }

private:
    platform::FileHandle create(const fs::path& folder) {
        try {
            const platform::FileHandle h = platform::createUnnamedFile(folder);
            unnamed_ = h.valid();
            return unnamed_ ? h : platform::createNewFile(part_);
        } catch (const IoError& e) {
            fail(said(QT_TRANSLATE_NOOP("backup", "%1: %2 (creating the copy)%3"))
                     .arg(pathText(folder), e.text(), noBackup()));
        }
    }

    fs::path part_;
    bool unnamed_ = false;
    bool named_ = false;
    platform::OpenHandle file_;
};

// Writes the copy and gives it the backup's name once it is whole, compared
// and on the disk; leaves nothing of it behind on any failure.
// With `journalEnd`, the copy is of a journal: its header's end is set to
// the end copied, so the copy's confirmed entries are exactly those.
void writeCopy(platform::FileHandle source, std::int64_t size, const fs::path& folder, const fs::path& backup,
               bool journal = false, const Progress& progress = {}) {
    CopyFile out(folder, backup);
    try {
        platform::copyPermissions(source, out.get());
        if (const auto at = copyAndReadBack(source, out.get(), size, progress))
            fail(said(QT_TRANSLATE_NOOP("backup", "%1: the copy read back differs from the case file at byte %2%3"))
                     .arg(pathText(out.shownName()), QString::number(*at), noBackup()));
        if (journal) {
            const auto end = caselife::io::encodeEnd(size);
            platform::writeAt(out.get(), caselife::format::kEndOffset, end.data(), end.size());
        }
        platform::syncFile(out.get());
        if (!out.name(backup)) fail(alreadyExists(backup));
        out.close();
    } catch (const IoError& e) {
        fail(QStringLiteral("%1: %2%3").arg(pathText(folder), e.text(), noBackup()));
    }
}

std::vector<fs::path> removeBeyond(const fs::path& folder, int keep, const fs::path& backup, const fs::path& source) {
    std::vector<fs::path> older = backupsIn(folder, source);
    // The new backup always stays, even when a clock set back gave it a name
    // that sorts before older ones.
    std::erase_if(older, [&](const fs::path& p) { return p.filename() == backup.filename(); });
    const auto others = static_cast<std::size_t>(keep - 1);
    std::vector<fs::path> removed;
    for (std::size_t i = 0; i + others < older.size(); ++i) {
        // A backup goes with its journal.
        for (const fs::path& file : {caselife::journalPathFor(older[i]), older[i]}) {
            std::error_code ec;
            if (file != older[i] && fs::symlink_status(file, ec).type() != fs::file_type::regular) continue;
            fs::remove(file, ec);
            if (ec)
                failWithSystemError(
                    file, ec,
                    said(QT_TRANSLATE_NOOP("backup", " (removing an old backup; the new backup %1 was written)"))
                        .arg(pathText(backup)));
            removed.push_back(file);
        }
    }
    return removed;
}

// How far the journal beside the case file is copied: its confirmed
// entries, as its header says when the copy starts. Nothing when there is no
// journal (or one with nothing in it to keep).
struct JournalCopy {
    fs::path path;
    std::int64_t end = 0;
};
std::optional<JournalCopy> journalToCopy(const fs::path& caseFile, QString& skipped) {
    const caselife::JournalReader reader(caseFile);
    try {
        const caselife::JournalScan scan = reader.scan([](const caselife::EntryView&) {});
        if (!scan.exists || scan.shortFile) return std::nullopt;
        return JournalCopy{reader.path(), std::min(scan.end, scan.fileSize)};
    } catch (const Error& e) {
        skipped = e.text();
        return std::nullopt;
    }
}

}  // namespace

BackupResult takeBackup(const BackupRequest& request) {
    platform::OpenHandle source(platform::openFileReadOnly(request.source));
    requireFolder(request.folder);
    refuseOwnSource(request.source, anyBackupsIn(request.folder));

    BackupResult result;
    const fs::path name = backupFileName(request.takenAt, request.source);
    result.backup = request.folder / name;
    if (platform::fileExists(result.backup)) fail(alreadyExists(result.backup));
    // The journal's end before the case file's size: every entry up to that
    // end is about a case the copy holds.
    const std::optional<JournalCopy> journal = journalToCopy(request.source, result.journalSkipped);
    const std::int64_t size = wholeRecordBytes(source.get(), result.tailBytes);
    result.records = size / static_cast<std::int64_t>(kRecordSize);

    if (journal) {
        result.journal = caselife::journalPathFor(result.backup);
        if (platform::fileExists(result.journal)) fail(alreadyExists(result.journal));
        try {
            const platform::OpenHandle from(platform::openFileReadOnly(journal->path));
            writeCopy(from.get(), journal->end, request.folder, result.journal, true);
        } catch (const IoError& e) {
            fail(QStringLiteral("%1: %2%3").arg(pathText(journal->path), e.text(), noBackup()));
        }
        result.journalBytes = journal->end;
    }
    try {
        writeCopy(source.get(), size, request.folder, result.backup, false, request.progress);
    } catch (...) {
        // No journal copy without its case file.
        std::error_code ignored;
        if (journal) fs::remove(result.journal, ignored);
        throw;
    }
    try {
        platform::syncFolder(request.folder);
    } catch (const IoError& e) {
        fail(said(QT_TRANSLATE_NOOP("backup", "%1: %2 (flushing the folder after writing %3)"))
                 .arg(pathText(request.folder), e.text(), pathText(result.backup)));
    }
    if (request.keep) result.removed = removeBeyond(request.folder, *request.keep, result.backup, request.source);
    return result;
}

}  // namespace tamarek
