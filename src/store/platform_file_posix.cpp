#include "store/errors.h"
#include "store/platform_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

namespace tamarek::platform {
namespace {

int fd(FileHandle h) { return static_cast<int>(h.value); }

// testing::failWritesAfter: bytes still allowed before writes fail (-1: no fault).
std::atomic<std::int64_t> writeBudget{-1};
std::atomic<int> writeFault{0};
// testing::refuseUnnamedFiles.
std::atomic<bool> refuseUnnamed{false};
// testing::failReadsAfter: the same for reads.
std::atomic<std::int64_t> readBudget{-1};
std::atomic<int> readFault{0};

// What openWith may open: only a file, or a folder (to flush its entries).
enum class Opens { File, Folder };

FileHandle openWith(const std::filesystem::path& path, int flags, Opens opens = Opens::File) {
    int f;
    do {
        f = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (f < 0 && errno == EINTR);
    if (f < 0) throwSystemError(errno);
    struct stat st {};
    if (opens == Opens::File && ::fstat(f, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(f);
        throwSystemError(EISDIR);
    }
    return FileHandle{f};
}

// POSIX locks are advisory and never stop a read, so a lock on the whole file
// would do here too; it sits on the same byte as on Windows so that one rule
// (platform_file.h) holds on both systems.
static_assert(sizeof(off_t) >= sizeof(std::int64_t), "the append lock's offset needs a 64-bit off_t");
struct flock appendLock(short type) {
    struct flock l {};
    l.l_type = type;
    l.l_whence = SEEK_SET;
    l.l_start = static_cast<off_t>(kAppendLockOffset);
    l.l_len = static_cast<off_t>(kAppendLockLength);
    return l;
}

// Waits for the append lock, however often a signal interrupts.
void waitForLock(FileHandle h, short type) {
    struct flock l = appendLock(type);
    int r;
    do {
        r = ::fcntl(fd(h), F_OFD_SETLKW, &l);
    } while (r != 0 && errno == EINTR);
    if (r != 0) throwSystemError(errno);
}

// fsync, again after a signal; its answer, with errno set on a failure.
int fsyncRetrying(int f) {
    int r;
    do {
        r = ::fsync(f);
    } while (r != 0 && errno == EINTR);
    return r;
}

}  // namespace

IoError systemError(int e) {
    switch (e) {
    case ENOENT: return IoError(IoError::FileNotFound);
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP: return IoError(IoError::InvalidFilename);
    case EMFILE:
    case ENFILE: return IoError(IoError::TooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:  // Windows refuses a folder opened as a file with "access denied" too
    case EBADF:   // writing through a handle opened for reading only
        return IoError(IoError::AccessDenied);
    case ENOSPC:
    case EDQUOT: return IoError(IoError::DiskFull);
    default: return IoError::unmapped(e);
    }
}

void throwSystemError(int e) { throw systemError(e); }

bool fileExists(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

FileHandle createFile(const std::filesystem::path& path) { return openWith(path, O_RDWR | O_CREAT | O_TRUNC); }

FileHandle openFile(const std::filesystem::path& path) { return openWith(path, O_RDWR); }

FileHandle openFileReadOnly(const std::filesystem::path& path) { return openWith(path, O_RDONLY); }

void closeFile(FileHandle& h) {
    if (h.valid()) ::close(fd(h));
    h.value = -1;
}

std::int64_t fileSize(FileHandle h) {
    struct stat st {};
    if (::fstat(fd(h), &st) != 0) throwSystemError(errno);
    return static_cast<std::int64_t>(st.st_size);
}

namespace {

// One direction of the test seam: how many more bytes may pass, and the
// error the transfer that would go past them fails with.
struct Fault {
    std::atomic<std::int64_t>& budget;
    std::atomic<int>& error;
};

// What a step that moved no byte means: a read has met the end of the file;
// a write has met a device that takes no more.
enum class NothingMoved { EndOfFile, DiskFull };

// The loop of both reads and writes: goes on after a signal and after a
// part done, and lets the test seam cut it short. `step` is pread or pwrite
// on the rest.
template <typename Step>
std::size_t transferAt(std::size_t size, Fault fault, NothingMoved nothingMoved, Step&& step) {
    std::size_t done = 0;
    while (done < size) {
        std::size_t chunk = size - done;
        const std::int64_t budget = fault.budget.load();
        if (budget == 0) throwSystemError(fault.error.load());
        if (budget > 0) chunk = std::min<std::size_t>(chunk, static_cast<std::size_t>(budget));
        const ssize_t n = step(done, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            throwSystemError(errno);
        }
        if (n == 0) {
            if (nothingMoved == NothingMoved::EndOfFile) break;
            throw IoError(IoError::DiskFull);
        }
        if (budget > 0) fault.budget.fetch_sub(n);
        done += static_cast<std::size_t>(n);
    }
    return done;
}

}  // namespace

std::size_t readAt(FileHandle h, std::int64_t offset, void* buffer, std::size_t size) {
    auto* p = static_cast<char*>(buffer);
    return transferAt(size, {readBudget, readFault}, NothingMoved::EndOfFile, [&](std::size_t done, std::size_t chunk) {
        return ::pread(fd(h), p + done, chunk, static_cast<off_t>(offset) + static_cast<off_t>(done));
    });
}

void writeAt(FileHandle h, std::int64_t offset, const void* buffer, std::size_t size) {
    const auto* p = static_cast<const char*>(buffer);
    transferAt(size, {writeBudget, writeFault}, NothingMoved::DiskFull, [&](std::size_t done, std::size_t chunk) {
        return ::pwrite(fd(h), p + done, chunk, static_cast<off_t>(offset) + static_cast<off_t>(done));
    });
}

void testing::failWritesAfter(std::int64_t bytes, int error) {
    writeFault.store(error);
    writeBudget.store(bytes < 0 ? -1 : bytes);
}

void testing::failReadsAfter(std::int64_t bytes, int error) {
    readFault.store(error);
    readBudget.store(bytes < 0 ? -1 : bytes);
}

void syncFile(FileHandle h) {
    if (fsyncRetrying(fd(h)) != 0) throwSystemError(errno);
}

void lockExclusive(FileHandle h) { waitForLock(h, F_WRLCK); }

void unlock(FileHandle h) {
    struct flock l = appendLock(F_UNLCK);
    ::fcntl(fd(h), F_OFD_SETLK, &l);
}

void adviseSequential(FileHandle h) { ::posix_fadvise(fd(h), 0, 0, POSIX_FADV_SEQUENTIAL); }

void lockShared(FileHandle h) { waitForLock(h, F_RDLCK); }

FileHandle createNewFile(const std::filesystem::path& path) { return openWith(path, O_RDWR | O_CREAT | O_EXCL); }

void copyPermissions(FileHandle from, FileHandle to) {
    struct stat st {};
    if (::fstat(fd(from), &st) != 0) throwSystemError(errno);
    if (::fchmod(fd(to), st.st_mode & 07777) != 0) throwSystemError(errno);
}

void startFlush(FileHandle h, std::int64_t offset, std::int64_t size) {
#ifdef __linux__
    ::sync_file_range(fd(h), static_cast<off_t>(offset), static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE);
#else
    (void)h, (void)offset, (void)size;  // syncFile does it all
#endif
}

FileHandle createUnnamedFile(const std::filesystem::path& folder) {
#ifdef O_TMPFILE
    if (!refuseUnnamed.load()) {
        int f;
        do {
            f = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        } while (f < 0 && errno == EINTR);
        if (f >= 0) return FileHandle{f};
        // A file system (or kernel) without unnamed files; anything else is
        // the folder's own failure, which a named file would meet as well.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) throwSystemError(errno);
    }
#else
    (void)folder;
#endif
    return FileHandle{};
}

bool nameUnnamedFile(FileHandle h, const std::filesystem::path& to) {
    // linkat never replaces a file. The handle is named through /proc, which
    // needs no privilege (AT_EMPTY_PATH on the handle itself would).
    const std::string self = "/proc/self/fd/" + std::to_string(fd(h));
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno == EEXIST) return false;
    throwSystemError(errno);
}

void testing::refuseUnnamedFiles(bool refuse) { refuseUnnamed.store(refuse); }

bool renameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef __linux__
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) return false;
    if (errno != EINVAL && errno != ENOSYS) throwSystemError(errno);
#endif
    // Where the file system has no such rename: a second name that cannot
    // replace anything, then the first name dropped.
    if (::link(from.c_str(), to.c_str()) != 0) {
        if (errno == EEXIST) return false;
        throwSystemError(errno);
    }
    ::unlink(from.c_str());
    return true;
}

void renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) throwSystemError(errno);
}

void syncFolder(const std::filesystem::path& folder) {
    FileHandle d = openWith(folder, O_RDONLY | O_DIRECTORY, Opens::Folder);
    const int r = fsyncRetrying(fd(d));
    const int e = errno;
    closeFile(d);
    // Some file systems cannot flush a folder; what they hold is then as safe
    // as they make it, and that is no failure of the copy.
    if (r != 0 && e != EINVAL && e != EROFS) throwSystemError(e);
}

}  // namespace tamarek::platform
