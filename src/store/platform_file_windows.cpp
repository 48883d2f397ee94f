// The case file's system calls on Windows. Same contracts as the POSIX file:
// shared opening for reading and writing, positioned reads and writes, a
// flush to the disk, and an exclusive lock held by the open handle.
#include "store/errors.h"
#include "store/platform_file.h"

#include <windows.h>

#include <algorithm>

namespace tamarek::platform {
namespace {

// The table's first codes are Windows' own numbers for the same failures,
// which is why Windows errors pass through by number (throwSystemError).
static_assert(IoError::FileNotFound == ERROR_FILE_NOT_FOUND);
static_assert(IoError::InvalidFilename == ERROR_PATH_NOT_FOUND);
static_assert(IoError::TooManyOpenFiles == ERROR_TOO_MANY_OPEN_FILES);
static_assert(IoError::AccessDenied == ERROR_ACCESS_DENIED);

HANDLE h(FileHandle f) { return reinterpret_cast<HANDLE>(f.value); }

[[noreturn]] void throwLastError() { throwSystemError(static_cast<int>(::GetLastError())); }

FileHandle openWith(const std::filesystem::path& path, DWORD disposition, DWORD access = GENERIC_READ | GENERIC_WRITE) {
    HANDLE f = ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) throwLastError();
    return FileHandle{reinterpret_cast<std::intptr_t>(f)};
}

OVERLAPPED at(std::int64_t offset) {
    OVERLAPPED o{};
    o.Offset = static_cast<DWORD>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
    o.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    return o;
}

// ReadFile and WriteFile take at most a DWORD of bytes at a time.
DWORD chunk(std::size_t left) { return static_cast<DWORD>(std::min<std::size_t>(left, MAXDWORD)); }

constexpr DWORD kLockLow = static_cast<DWORD>(kAppendLockLength & 0xFFFFFFFF);
constexpr DWORD kLockHigh = static_cast<DWORD>(kAppendLockLength >> 32);

}  // namespace

IoError systemError(int e) {
    switch (e) {
    // The table reads Windows' numbers as they are: 2 to 5 are the same
    // failures there (a missing folder, 3, is "Invalid filename"), and 100 and
    // 101 are semaphore errors that no file call returns.
    case IoError::FileNotFound:
    case IoError::InvalidFilename:
    case IoError::TooManyOpenFiles:
    case IoError::AccessDenied:
    case IoError::ReadBeyondEnd:
    case IoError::DiskFull: return IoError(e);
    // Windows fails a write that the disk has no room for instead of writing
    // less; it is the table's short write, "Disk full", as on POSIX.
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL: return IoError(IoError::DiskFull);
    default: return IoError::unmapped(e);
    }
}

void throwSystemError(int e) { throw systemError(e); }

bool fileExists(const std::filesystem::path& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

FileHandle createFile(const std::filesystem::path& path) { return openWith(path, CREATE_ALWAYS); }

FileHandle openFile(const std::filesystem::path& path) { return openWith(path, OPEN_EXISTING); }

FileHandle openFileReadOnly(const std::filesystem::path& path) { return openWith(path, OPEN_EXISTING, GENERIC_READ); }

void closeFile(FileHandle& f) {
    if (f.valid()) ::CloseHandle(h(f));
    f.value = -1;
}

std::int64_t fileSize(FileHandle f) {
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(h(f), &size)) throwLastError();
    return size.QuadPart;
}

std::size_t readAt(FileHandle f, std::int64_t offset, void* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        OVERLAPPED o = at(offset + static_cast<std::int64_t>(done));
        DWORD n = 0;
        if (!::ReadFile(h(f), static_cast<char*>(buffer) + done, chunk(size - done), &n, &o)) {
            // A positioned read at or past the end fails with this code
            // rather than reading nothing; for the caller it is a short read.
            if (::GetLastError() == ERROR_HANDLE_EOF) break;
            throwLastError();
        }
        if (n == 0) break;
        done += n;
    }
    return done;
}

void writeAt(FileHandle f, std::int64_t offset, const void* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        OVERLAPPED o = at(offset + static_cast<std::int64_t>(done));
        DWORD n = 0;
        if (!::WriteFile(h(f), static_cast<const char*>(buffer) + done, chunk(size - done), &n, &o)) throwLastError();
        if (n == 0) throw IoError(IoError::DiskFull);
        done += n;
    }
}

void syncFile(FileHandle f) {
    if (!::FlushFileBuffers(h(f))) throwLastError();
}

// The save's lock is on one byte far past the records (platform_file.h), not
// on the file: locking a region for exclusive access denies every other
// process both reading and writing it, so a lock over the records would make
// another desk's start-up, search or browse fail while this one saves, and
// locking past the end of the file is not an error. Wine does not enforce
// byte-range locks against reads (a whole-file LockFileEx on one handle does
// not stop ReadFile on another), so the test under wine shows that this layer
// works but cannot show that block; the choice rests on the documented
// Windows behaviour above.
void lockExclusive(FileHandle f) {
    OVERLAPPED o = at(kAppendLockOffset);
    if (!::LockFileEx(h(f), LOCKFILE_EXCLUSIVE_LOCK, 0, kLockLow, kLockHigh, &o)) throwLastError();
}

void unlock(FileHandle f) {
    OVERLAPPED o = at(kAppendLockOffset);
    ::UnlockFileEx(h(f), 0, kLockLow, kLockHigh, &o);
}

void adviseSequential(FileHandle) {}

void lockShared(FileHandle f) {
    OVERLAPPED o = at(kAppendLockOffset);
    if (!::LockFileEx(h(f), 0, 0, kLockLow, kLockHigh, &o)) throwLastError();
}

FileHandle createNewFile(const std::filesystem::path& path) { return openWith(path, CREATE_NEW); }

void copyPermissions(FileHandle, FileHandle) {}

// Windows writes back on its own; FlushFileBuffers does the rest.
void startFlush(FileHandle, std::int64_t, std::int64_t) {}

// Windows has no file without a name; a backup is written under a part name.
FileHandle createUnnamedFile(const std::filesystem::path&) { return FileHandle{}; }

bool nameUnnamedFile(FileHandle, const std::filesystem::path&) { throwSystemError(ERROR_INVALID_HANDLE); }

bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD e = ::GetLastError();
    if (e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS) return false;
    throwSystemError(static_cast<int>(e));
}

void renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) throwLastError();
}

// NTFS journals its folder entries, and MOVEFILE_WRITE_THROUGH has put the
// rename on the disk before it returned; a folder handle cannot be flushed
// without backup rights.
void syncFolder(const std::filesystem::path&) {}

}  // namespace tamarek::platform
