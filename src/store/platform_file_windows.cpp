// The case file's system calls on Windows. Same contracts as the POSIX file:
// shared opening for reading and writing, positioned reads and writes, a
// flush to the disk, and an exclusive lock held by the open handle.
#include "store/errors.h"
#include "store/platform_file.h"

#include <windows.h>

namespace tamarek::platform {
namespace {

HANDLE h(FileHandle f) { return reinterpret_cast<HANDLE>(f.value); }

FileHandle openWith(const std::filesystem::path& path, DWORD disposition, DWORD access = GENERIC_READ | GENERIC_WRITE) {
    HANDLE f = ::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) throwSystemError(static_cast<int>(::GetLastError()));
    return FileHandle{reinterpret_cast<std::intptr_t>(f)};
}

OVERLAPPED at(std::int64_t offset) {
    OVERLAPPED o{};
    o.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    o.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return o;
}

}  // namespace

void throwSystemError(int e) {
    switch (e) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: throw IoError(IoError::FileNotFound);
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_FILENAME_EXCED_RANGE: throw IoError(IoError::InvalidFilename);
    case ERROR_TOO_MANY_OPEN_FILES: throw IoError(IoError::TooManyOpenFiles);
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_SHARING_VIOLATION: throw IoError(IoError::AccessDenied);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: throw IoError(IoError::DiskFull);
    default: throw IoError::unmapped(e);
    }
}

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
    if (!::GetFileSizeEx(h(f), &size)) throwSystemError(static_cast<int>(::GetLastError()));
    return size.QuadPart;
}

std::size_t readAt(FileHandle f, std::int64_t offset, void* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        OVERLAPPED o = at(offset + static_cast<std::int64_t>(done));
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(size - done);
        if (!::ReadFile(h(f), static_cast<char*>(buffer) + done, want, &n, &o)) {
            const DWORD e = ::GetLastError();
            if (e == ERROR_HANDLE_EOF) break;
            throwSystemError(static_cast<int>(e));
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
        if (!::WriteFile(h(f), static_cast<const char*>(buffer) + done, static_cast<DWORD>(size - done), &n, &o))
            throwSystemError(static_cast<int>(::GetLastError()));
        if (n == 0) throw IoError(IoError::DiskFull);
        done += n;
    }
}

void syncFile(FileHandle f) {
    if (!::FlushFileBuffers(h(f))) throwSystemError(static_cast<int>(::GetLastError()));
}

void lockExclusive(FileHandle f) {
    OVERLAPPED o{};
    if (!::LockFileEx(h(f), LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &o))
        throwSystemError(static_cast<int>(::GetLastError()));
}

void unlock(FileHandle f) {
    OVERLAPPED o{};
    ::UnlockFileEx(h(f), 0, MAXDWORD, MAXDWORD, &o);
}

void adviseSequential(FileHandle) {}

void lockShared(FileHandle f) {
    OVERLAPPED o{};
    if (!::LockFileEx(h(f), 0, 0, MAXDWORD, MAXDWORD, &o)) throwSystemError(static_cast<int>(::GetLastError()));
}

FileHandle createNewFile(const std::filesystem::path& path) { return openWith(path, CREATE_NEW); }

// Windows writes back on its own; FlushFileBuffers does the rest.
void startFlush(FileHandle, std::int64_t, std::int64_t) {}

bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD e = ::GetLastError();
    if (e == ERROR_ALREADY_EXISTS || e == ERROR_FILE_EXISTS) return false;
    throwSystemError(static_cast<int>(e));
}

void renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        throwSystemError(static_cast<int>(::GetLastError()));
}

// NTFS journals its folder entries, and MOVEFILE_WRITE_THROUGH has put the
// rename on the disk before it returned; a folder handle cannot be flushed
// without backup rights.
void syncFolder(const std::filesystem::path&) {}

}  // namespace tamarek::platform
