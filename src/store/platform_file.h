// The few calls on the operating system's files that the case file needs.
// This header is the whole platform surface of the store: platform_file_posix.cpp
// implements it for Linux and other POSIX systems; a Windows build fills in the
// same functions with CreateFileW (FILE_SHARE_READ | FILE_SHARE_WRITE),
// ReadFile/WriteFile with an OVERLAPPED offset, FlushFileBuffers and LockFileEx.
//
// Every failure throws IoError with the system's error number mapped onto the
// case file's error table, so the clerk reads the same texts on every system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace tamarek::platform {

struct FileHandle {
    std::intptr_t value = -1;
    bool valid() const { return value != -1; }
};

bool fileExists(const std::filesystem::path& path);
// Both open the file for reading and writing, shared with other processes
// (a second desk on the same file may read and write at the same time).
FileHandle createFile(const std::filesystem::path& path);  // creates or truncates
FileHandle openFile(const std::filesystem::path& path);    // must exist
FileHandle openFileReadOnly(const std::filesystem::path& path);  // must exist; reading only
void closeFile(FileHandle& handle);                        // never throws

std::int64_t fileSize(FileHandle handle);
// Reads up to `size` bytes at `offset`; fewer only at the end of the file.
std::size_t readAt(FileHandle handle, std::int64_t offset, void* buffer, std::size_t size);
// Writes all `size` bytes at `offset`, or throws (DiskFull when the device
// ran out of room part-way; some bytes may have landed).
void writeAt(FileHandle handle, std::int64_t offset, const void* buffer, std::size_t size);
// Waits until what was written is on the disk.
void syncFile(FileHandle handle);
// An exclusive advisory lock on the whole file, held by this open file
// (not by the process), so closing another handle on the same file in this
// process cannot drop it. Readers take no lock.
void lockExclusive(FileHandle handle);
void unlock(FileHandle handle);  // never throws
// A hint that the file will be read from start to end.
void adviseSequential(FileHandle handle);

// For copies of the case file (the backup): what it takes to copy a file that
// desks keep appending to, and to give the copy its name only once it is
// whole and on the disk.

// A shared lock on the whole file: waits while a desk's append holds its
// exclusive lock, so the size read under it ends on a whole record's end.
void lockShared(FileHandle handle);
// A new file for reading and writing; throws when the name is taken (never
// opens an existing file).
FileHandle createNewFile(const std::filesystem::path& path);
// Starts putting bytes just written on the disk without waiting for them,
// so that a syncFile after a long write waits for little more than the end.
void startFlush(FileHandle handle, std::int64_t offset, std::int64_t size);
// Gives `from` the name `to`, unless `to` already exists: then nothing
// changes and the answer is false. Never replaces a file.
bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);
// Gives `from` the name `to`, replacing a file of that name in one step.
void renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to);
// Puts a folder's entries (a file just created or renamed in it) on the disk.
void syncFolder(const std::filesystem::path& folder);

// Maps a system error number onto the case file's error table.
[[noreturn]] void throwSystemError(int systemError);

// Test seam, for proving what a failing disk does to a save (POSIX builds).
// After this call writes go through for `bytes` more bytes in all; the write
// that would go past them puts down the bytes that still fit, as a disk that
// fills up part-way does, and then fails with the system error `error`, as
// does every write after it. A negative `bytes` ends the fault.
namespace testing {
void failWritesAfter(std::int64_t bytes, int error);
}

}  // namespace tamarek::platform
