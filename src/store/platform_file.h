// The few calls on the operating system's files that the case file needs.
// This header is the whole platform surface of the store: platform_file_posix.cpp
// implements it for Linux and other POSIX systems; a Windows build fills in the
// same functions with CreateFileW (FILE_SHARE_READ | FILE_SHARE_WRITE),
// ReadFile/WriteFile with an OVERLAPPED offset, FlushFileBuffers and LockFileEx
// (platform_file_windows.cpp).
//
// Every failure throws IoError with the system's error number mapped onto the
// case file's error table, so the clerk reads the same texts on every system:
// on POSIX by the failure's meaning, on Windows by number (the table's codes are
// Windows' own numbers), each described where it is done.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace tamarek {
class IoError;
}

namespace tamarek::platform {

struct FileHandle {
    std::intptr_t value = -1;
    bool valid() const { return value != -1; }
};

bool fileExists(const std::filesystem::path& path);
// Both open the file for reading and writing, shared with other processes
// (a second desk on the same file may read and write at the same time).
FileHandle createFile(const std::filesystem::path& path);        // creates or truncates
FileHandle openFile(const std::filesystem::path& path);          // must exist
FileHandle openFileReadOnly(const std::filesystem::path& path);  // must exist; reading only
void closeFile(FileHandle& handle);                              // never throws

std::int64_t fileSize(FileHandle handle);
// Reads up to `size` bytes at `offset`; fewer only at the end of the file.
std::size_t readAt(FileHandle handle, std::int64_t offset, void* buffer, std::size_t size);
// Writes all `size` bytes at `offset`, or throws (DiskFull when the device
// ran out of room part-way; some bytes may have landed).
void writeAt(FileHandle handle, std::int64_t offset, const void* buffer, std::size_t size);
// Waits until what was written is on the disk.
void syncFile(FileHandle handle);
// The byte a save locks: one byte at 2^62, far past the end of any case file
// (a million cases fill under 500 MB), so the lock covers no record. On Windows
// a lock on a region keeps every other handle from reading it too, and a lock
// on the records would make another desk's start-up, search or browse fail
// while this one saves; with the lock out here readers are never held up.
// 2^62 is well inside what both lock calls take: fcntl's off_t is a signed
// 64-bit number on 64-bit Linux (start + length must stay below 2^63), and
// LockFileEx takes an unsigned 64-bit offset. Locking past the end of a file
// is allowed on both and does not grow it.
inline constexpr std::int64_t kAppendLockOffset = std::int64_t{1} << 62;
inline constexpr std::int64_t kAppendLockLength = 1;

// An exclusive lock on the byte at kAppendLockOffset, waiting until it is
// free. It is held by this open file (not by the process), so closing another
// handle on the same file in this process cannot drop it. Only savers take it;
// it keeps other savers out, not readers, who take no lock.
void lockExclusive(FileHandle handle);
void unlock(FileHandle handle);  // never throws

// Closes a handle however the step that opened it ends; close() ends it early.
class OpenHandle {
public:
    explicit OpenHandle(FileHandle h) : h_(h) {}
    ~OpenHandle() { closeFile(h_); }
    OpenHandle(const OpenHandle&) = delete;
    OpenHandle& operator=(const OpenHandle&) = delete;
    FileHandle get() const { return h_; }
    void close() { closeFile(h_); }

private:
    FileHandle h_;
};

// Holds the exclusive lock for one append and releases it however the append
// ends.
class AppendLock {
public:
    explicit AppendLock(FileHandle h) : h_(h) { lockExclusive(h_); }
    ~AppendLock() { unlock(h_); }
    AppendLock(const AppendLock&) = delete;
    AppendLock& operator=(const AppendLock&) = delete;

private:
    FileHandle h_;
};
// A hint that the file will be read from start to end.
void adviseSequential(FileHandle handle);

// For copies of the case file (the backup): what it takes to copy a file that
// desks keep appending to, and to give the copy its name only once it is
// whole and on the disk.

// A shared lock on the append lock's byte: waits while a desk's save holds
// it, so the size read under it ends on a whole record's end. unlock()
// releases it.
void lockShared(FileHandle handle);
// A new file for reading and writing; throws when the name is taken (never
// opens an existing file).
FileHandle createNewFile(const std::filesystem::path& path);
// Gives `to` the permissions of `from`, as cp does: a copy of the case file
// holds customers' names and phone numbers and is open to no one the case
// file is not. On Windows a new file takes its folder's permissions instead.
void copyPermissions(FileHandle from, FileHandle to);
// Starts putting bytes just written on the disk without waiting for them,
// so that a syncFile after a long write waits for little more than the end.
void startFlush(FileHandle handle, std::int64_t offset, std::int64_t size);
// A new file in `folder` that has no name yet, for reading and writing,
// where the system can make one (Linux, on most local file systems): a run
// killed before it names the file leaves nothing behind. An invalid handle
// where the system cannot; the caller then writes under a part name. Throws
// for a folder that cannot be written.
FileHandle createUnnamedFile(const std::filesystem::path& folder);
// Gives a file from createUnnamedFile the name `to`, unless `to` already
// exists: then the answer is false. Never replaces a file.
bool nameUnnamedFile(FileHandle handle, const std::filesystem::path& to);
// Gives `from` the name `to`, unless `to` already exists: then nothing
// changes and the answer is false. Never replaces a file.
bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
// Gives `from` the name `to`, replacing a file of that name in one step.
void renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to);
// Puts a folder's entries (a file just created or renamed in it) on the disk.
void syncFolder(const std::filesystem::path& folder);

// Maps a system error number onto the case file's error table: the error,
// for a message that names it without failing, or thrown.
IoError systemError(int systemError);
[[noreturn]] void throwSystemError(int systemError);

// Test seam, for proving what a failing disk does to a save (POSIX builds only).
// After this call writes go through for `bytes` more bytes in all; the write
// that would go past them puts down the bytes that still fit, as a disk that
// fills up part-way does, and then fails with the system error `error`, as
// does every write after it. A negative `bytes` ends the fault.
// failReadsAfter does the same for reads: `bytes` more bytes are read, and
// the read that would go past them fails with `error`, as does every read
// after it.
// refuseUnnamedFiles(true) makes createUnnamedFile answer as on a system
// that has no unnamed files, so that a test can take the part-name road.
namespace testing {
void failWritesAfter(std::int64_t bytes, int error);
void failReadsAfter(std::int64_t bytes, int error);
void refuseUnnamedFiles(bool refuse);
}  // namespace testing

}  // namespace tamarek::platform
