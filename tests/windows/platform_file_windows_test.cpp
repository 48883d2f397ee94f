// The Windows file layer on a real Windows file system (or wine): what two
// desks sharing the case file and a clerk's failing disk or folder come to.
// A plain program, as no test framework is built for MinGW here: it prints
// each failed check, then "N passed, N failed", and exits 1 on any failure.
//
// Under wine the check that a reader's ReadFile goes through while a save
// holds its lock passes whatever is locked, since wine does not enforce
// byte-range locks against reads; on Windows it is the check that the lock
// leaves the records free. Under wine that is shown by a second lock instead.
#include "store/errors.h"
#include "store/platform_file.h"
#include "tally.h"

#include <windows.h>

#include <array>
#include <filesystem>
#include <string>

using namespace tamarek;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kRecord = 488;  // one case record
using Record = std::array<unsigned char, kRecord>;

// The count, and the check that a step fails as the file layer reports it.
struct FileTally : testing::Tally {
    // `step` must throw IoError with `code`, from the table (`fromTable`) or
    // as the system's own number.
    template <typename Step>
    void expectIoError(const std::string& what, int code, bool fromTable, Step&& step) {
        try {
            step();
            check(false, what + ": no error");
        } catch (const IoError& e) {
            check(e.code() == code && e.fromTable() == fromTable,
                  what + ": code " + std::to_string(e.code()) + (e.fromTable() ? "" : " (unmapped)") + ", expected " +
                      std::to_string(code) + (fromTable ? "" : " (unmapped)"));
        }
    }
};

Record recordOf(unsigned char seed) {
    Record r;
    for (std::size_t i = 0; i < kRecord; ++i) r[i] = static_cast<unsigned char>(seed + i * 7);
    return r;
}

Record readRecord(platform::FileHandle f, std::int64_t index) {
    Record r{};
    platform::readAt(f, index * static_cast<std::int64_t>(kRecord), r.data(), kRecord);
    return r;
}

void writeRecord(platform::FileHandle f, std::int64_t index, const Record& r) {
    platform::writeAt(f, index * static_cast<std::int64_t>(kRecord), r.data(), kRecord);
}

HANDLE raw(platform::FileHandle f) { return reinterpret_cast<HANDLE>(f.value); }

// What another handle gets for an exclusive lock on [offset, offset + length)
// at this moment, without waiting: 0 when it got it (and gave it back), else
// the error number.
DWORD tryLock(platform::FileHandle f, std::int64_t offset, std::int64_t length) {
    OVERLAPPED o{};
    o.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    o.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD low = static_cast<DWORD>(length & 0xFFFFFFFF), high = static_cast<DWORD>(length >> 32);
    if (!::LockFileEx(raw(f), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, low, high, &o))
        return ::GetLastError();
    ::UnlockFileEx(raw(f), 0, low, high, &o);
    return 0;
}

// What a second saver would get for the save's lock.
DWORD tryAppendLock(platform::FileHandle f) {
    return tryLock(f, platform::kAppendLockOffset, platform::kAppendLockLength);
}

// Two desks open the same case file, under its real name, at the same time;
// what either writes the other reads.
void twoHandlesShareOneFile(FileTally& t, const fs::path& dir) {
    const fs::path path = dir / fs::path(u8"garanciális_ügyek.gar");
    t.check(!platform::fileExists(path), "no case file before it is created");
    platform::FileHandle a = platform::createFile(path);
    platform::FileHandle b = platform::openFile(path);
    platform::FileHandle reader = platform::openFileReadOnly(path);
    t.check(platform::fileExists(path), "the created case file exists");
    t.check(platform::fileSize(b) == 0, "a new case file is empty");

    writeRecord(a, 0, recordOf(1));
    writeRecord(b, 1, recordOf(2));
    t.check(platform::fileSize(a) == 2 * kRecord && platform::fileSize(reader) == 2 * kRecord,
            "both handles' records are counted by every handle");
    t.check(readRecord(b, 0) == recordOf(1), "the second handle reads what the first wrote");
    t.check(readRecord(a, 1) == recordOf(2), "the first handle reads what the second wrote");
    t.check(readRecord(reader, 1) == recordOf(2), "a read-only handle reads both");

    platform::FileHandle again = platform::createFile(path);
    t.check(platform::fileSize(a) == 0, "creating the file again empties it for every handle");
    for (platform::FileHandle* f : {&a, &b, &reader, &again}) platform::closeFile(*f);
    t.check(!a.valid(), "a closed handle is no longer valid");
}

// One desk saves, holding the save's lock from counting to flushing, while a
// second desk reads (start-up, search, browse) and a third wants to save.
void saveUnderTheLockWhileAnotherReads(FileTally& t, const fs::path& dir) {
    const fs::path path = dir / L"locked.gar";
    platform::FileHandle saver = platform::createFile(path);
    writeRecord(saver, 0, recordOf(10));
    platform::FileHandle reader = platform::openFile(path);
    platform::FileHandle otherSaver = platform::openFile(path);

    platform::lockExclusive(saver);
    t.check(platform::fileSize(saver) == kRecord, "taking the lock far past the end does not grow the file");
    t.check(tryAppendLock(otherSaver) == ERROR_LOCK_VIOLATION, "a second saver is kept out while the lock is held");
    t.check(readRecord(reader, 0) == recordOf(10), "a reader reads a record while a save holds the lock");
    // Wine does enforce one lock against another, so this shows what the
    // read above cannot show under wine: no byte a record can take is locked.
    t.check(tryLock(reader, 0, platform::kAppendLockOffset) == 0, "the save's lock covers no record");

    const std::int64_t count = platform::fileSize(saver) / static_cast<std::int64_t>(kRecord);
    writeRecord(saver, count, recordOf(11));
    platform::syncFile(saver);
    t.check(platform::fileSize(reader) == 2 * kRecord, "the reader counts the new record before the lock is given up");
    t.check(readRecord(reader, 1) == recordOf(11), "the reader reads the new record under the lock");
    t.check(tryAppendLock(otherSaver) == ERROR_LOCK_VIOLATION, "the lock holds until it is given up");

    platform::unlock(saver);
    t.check(tryAppendLock(otherSaver) == 0, "the second saver gets the lock once it is given up");
    platform::lockExclusive(otherSaver);
    t.check(tryAppendLock(saver) == ERROR_LOCK_VIOLATION, "the lock is the handle's, whichever saver holds it");
    platform::unlock(otherSaver);
    for (platform::FileHandle* f : {&saver, &reader, &otherSaver}) platform::closeFile(*f);
}

// A case file with a torn tail: a read that runs into the end returns what is
// there, and a read at or past the end returns nothing (Windows reports that
// as ERROR_HANDLE_EOF, which must not reach the clerk as "I/O error 38"). The
// case file turns both into 100, "Read beyond end of file".
void shortReadsAtTheEnd(FileTally& t, const fs::path& dir) {
    const fs::path path = dir / L"torn.gar";
    platform::FileHandle f = platform::createFile(path);
    writeRecord(f, 0, recordOf(20));
    const Record tail = recordOf(21);
    platform::writeAt(f, kRecord, tail.data(), 100);

    Record r{};
    t.check(platform::readAt(f, 0, r.data(), kRecord) == kRecord, "a whole record reads whole");
    t.check(platform::readAt(f, kRecord, r.data(), kRecord) == 100, "a read into the torn tail returns its 100 bytes");
    t.check(std::equal(tail.begin(), tail.begin() + 100, r.begin()), "the torn tail's bytes read back");
    for (std::int64_t offset : {std::int64_t{kRecord} + 100, std::int64_t{2 * kRecord}, std::int64_t{1} << 40})
        t.check(platform::readAt(f, offset, r.data(), kRecord) == 0,
                "a read at offset " + std::to_string(offset) + ", at or past the end, reads nothing and fails not");
    platform::closeFile(f);
}

// The start-up of a desk whose case file or folder is missing.
void missingFilesAndFolders(FileTally& t, const fs::path& dir) {
    const fs::path missing = dir / L"missing.gar";
    t.check(!platform::fileExists(missing), "a missing file does not exist");
    t.expectIoError("opening a missing file", IoError::FileNotFound, true, [&] { platform::openFile(missing); });
    t.expectIoError("opening a missing file for reading", IoError::FileNotFound, true,
                    [&] { platform::openFileReadOnly(missing); });
    // Windows says "path not found", 3, which the table reads as a bad name.
    t.expectIoError("opening a file in a missing folder", IoError::InvalidFilename, true,
                    [&] { platform::openFile(dir / L"no folder" / L"x.gar"); });
    t.expectIoError("creating a file in a missing folder", IoError::InvalidFilename, true,
                    [&] { platform::createFile(dir / L"no folder" / L"x.gar"); });
}

// A case file that is read-only (copied off a CD, or protected by the shop),
// and a folder where the case file should be.
void readOnlyFiles(FileTally& t, const fs::path& dir) {
    const fs::path path = dir / L"readonly.gar";
    platform::FileHandle f = platform::createFile(path);
    writeRecord(f, 0, recordOf(30));
    platform::closeFile(f);
    t.check(::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY) != 0, "the file is made read-only");

    t.expectIoError("opening a read-only file for writing", IoError::AccessDenied, true,
                    [&] { platform::openFile(path); });
    t.expectIoError("creating over a read-only file", IoError::AccessDenied, true, [&] { platform::createFile(path); });
    platform::FileHandle reader = platform::openFileReadOnly(path);
    t.check(readRecord(reader, 0) == recordOf(30), "a read-only file opens for reading and reads");
    t.expectIoError("writing through a handle opened for reading", IoError::AccessDenied, true,
                    [&] { writeRecord(reader, 1, recordOf(31)); });
    t.check(platform::fileSize(reader) == kRecord, "the refused write left the file as it was");
    platform::closeFile(reader);
    ::SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);

    const fs::path folder = dir / L"folder.gar";
    fs::create_directory(folder);
    t.expectIoError("opening a folder as the case file", IoError::AccessDenied, true,
                    [&] { platform::openFile(folder); });
}

// Another program (a spreadsheet, a backup) holds the case file open without
// sharing it: Windows says "sharing violation", which the table has no entry
// for, so the clerk reads "I/O error 32".
void fileHeldByAnotherProgram(FileTally& t, const fs::path& dir) {
    const fs::path path = dir / L"held.gar";
    platform::FileHandle f = platform::createFile(path);
    platform::closeFile(f);
    const HANDLE held = ::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                      nullptr);
    t.check(held != INVALID_HANDLE_VALUE, "another program opens the file without sharing it");
    t.expectIoError("opening a file held without sharing", ERROR_SHARING_VIOLATION, false,
                    [&] { platform::openFile(path); });
    t.expectIoError("opening it for reading", ERROR_SHARING_VIOLATION, false,
                    [&] { platform::openFileReadOnly(path); });
    ::CloseHandle(held);
    platform::FileHandle again = platform::openFile(path);
    t.check(again.valid(), "the file opens once the other program lets go");
    platform::closeFile(again);
}

// Windows error numbers by number: the table's codes as they are, a full disk
// as the table's short write, the rest as "I/O error <n>".
void errorNumbers(FileTally& t) {
    struct Case {
        int system;
        int code;
        bool fromTable;
    };
    const Case cases[] = {
        {ERROR_FILE_NOT_FOUND, 2, true},
        {ERROR_PATH_NOT_FOUND, 3, true},
        {ERROR_TOO_MANY_OPEN_FILES, 4, true},
        {ERROR_ACCESS_DENIED, 5, true},
        {100, 100, true},
        {101, 101, true},
        {ERROR_HANDLE_DISK_FULL, 101, true},
        {ERROR_DISK_FULL, 101, true},
        {ERROR_SHARING_VIOLATION, 32, false},
        {ERROR_LOCK_VIOLATION, 33, false},
        {ERROR_INVALID_NAME, 123, false},
        {106, 106, false},
        {ERROR_WRITE_PROTECT, 19, false},
        {ERROR_HANDLE_EOF, 38, false},
    };
    for (const Case& c : cases)
        t.expectIoError("Windows error " + std::to_string(c.system), c.code, c.fromTable,
                        [&] { platform::throwSystemError(c.system); });
}

// What a backup and a workbook need: a new file that never opens an old one,
// a rename that never replaces and one that does, and the backup's shared
// lock, which waits for a save and keeps a save waiting.
void copiesAndRenames(FileTally& t, const fs::path& dir) {
    const fs::path part = dir / L".backup.part";
    const fs::path final = dir / fs::path(u8"garanciális_ügyek-20261222-120000.gar");
    platform::FileHandle out = platform::createNewFile(part);
    writeRecord(out, 0, recordOf(20));
    t.check(readRecord(out, 0) == recordOf(20), "a new file is read back through the handle that wrote it");
    platform::startFlush(out, 0, kRecord);
    platform::syncFile(out);
    platform::closeFile(out);
    bool refused = false;
    try {
        platform::FileHandle again = platform::createNewFile(part);
        platform::closeFile(again);
    } catch (const IoError&) {
        refused = true;
    }
    t.check(refused, "a new file is never made over one of that name");

    t.check(platform::renameNoReplace(part, final), "the part file takes the backup's name");
    t.check(!fs::exists(part) && fs::file_size(final) == kRecord, "the backup is under its name, whole");
    const fs::path other = dir / L"other.part";
    platform::FileHandle o = platform::createNewFile(other);
    writeRecord(o, 0, recordOf(21));
    writeRecord(o, 1, recordOf(22));
    platform::closeFile(o);
    t.check(!platform::renameNoReplace(other, final), "a rename onto an existing backup is refused");
    t.check(fs::exists(other) && fs::file_size(final) == kRecord, "a refused rename changes nothing");
    platform::renameReplacing(other, final);
    t.check(!fs::exists(other) && fs::file_size(final) == 2 * kRecord, "a workbook's rename replaces the old file");
    platform::syncFolder(dir);

    platform::FileHandle reader = platform::openFileReadOnly(final);
    platform::FileHandle saver = platform::openFile(final);
    platform::lockShared(reader);
    t.check(tryAppendLock(saver) == ERROR_LOCK_VIOLATION, "a save waits while a backup reads the record count");
    platform::unlock(reader);
    t.check(tryAppendLock(saver) == 0, "a save goes on once the backup has the count");
    for (platform::FileHandle* f : {&reader, &saver}) platform::closeFile(*f);
}

}  // namespace

int main() {
    std::error_code ec;
    const fs::path dir = fs::temp_directory_path() / ("tamarek-files-" + std::to_string(::GetCurrentProcessId()));
    fs::remove_all(dir, ec);
    fs::create_directories(dir);

    FileTally t;
    const auto run = [&](const char* what, auto&& test) {
        try {
            test();
        } catch (const IoError& e) {
            t.check(false, std::string(what) + ": unexpected IoError " + std::to_string(e.code()));
        } catch (const std::exception& e) {
            t.check(false, std::string(what) + ": " + e.what());
        }
    };
    run("two handles", [&] { twoHandlesShareOneFile(t, dir); });
    run("save under the lock", [&] { saveUnderTheLockWhileAnotherReads(t, dir); });
    run("short reads", [&] { shortReadsAtTheEnd(t, dir); });
    run("missing files", [&] { missingFilesAndFolders(t, dir); });
    run("read-only files", [&] { readOnlyFiles(t, dir); });
    run("file held by another program", [&] { fileHeldByAnotherProgram(t, dir); });
    run("error numbers", [&] { errorNumbers(t); });
    run("copies and renames", [&] { copiesAndRenames(t, dir); });

    fs::remove_all(dir, ec);
    return t.end();
}
