#include "store/case_file.h"

#include "store/aligned_block.h"
#include "store/errors.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace tamarek {
namespace {

// 2048 records, just under 1 MiB: large enough that a scan costs few system
// calls, small enough that memory stays flat however big the file is.
constexpr std::size_t kScanBlockRecords = 2048;
// A shared scan hands out blocks of this many records: fewer blocks mean
// fewer turns to wait for. Each thread reads its block a piece at a time into
// a buffer of its own, small enough to stay in that processor's cache.
constexpr std::size_t kSharedScanBlockRecords = 1024;
constexpr std::size_t kSharedScanPieceRecords = 256;

// Releases the append lock however the append ends.
class LockGuard {
public:
    explicit LockGuard(platform::FileHandle h) : h_(h) { platform::lockExclusive(h_); }
    ~LockGuard() { platform::unlock(h_); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

private:
    platform::FileHandle h_;
};

}  // namespace

CaseFile::~CaseFile() { close(); }

void CaseFile::bind(std::filesystem::path name) {
    close();
    name_ = std::move(name);
}

bool CaseFile::exists() const { return platform::fileExists(name_); }

void CaseFile::create() {
    close();
    handle_ = platform::createFile(name_);
    position_ = 0;
}

void CaseFile::open() {
    close();
    handle_ = platform::openFile(name_);
    position_ = 0;
}

void CaseFile::openForReading() {
    close();
    handle_ = platform::openFileReadOnly(name_);
    position_ = 0;
}

void CaseFile::close() {
    platform::closeFile(handle_);
    position_ = 0;
}

void CaseFile::requireOpen() const {
    // The program never steps on a closed handle; a caller that does gets
    // the same answer the run-time library gives for it.
    if (!isOpen()) throw IoError(IoError::FileNotOpen);
}

std::int64_t CaseFile::count() const {
    requireOpen();
    return platform::fileSize(handle_) / static_cast<std::int64_t>(kRecordSize);
}

void CaseFile::seek(std::int64_t record) {
    requireOpen();
    if (record < 0) throw IoError(IoError::NegativeSeek);
    position_ = record;
}

void CaseFile::read(TCaseRecord& buffer) {
    requireOpen();
    RecordBytes bytes;
    const std::size_t n = platform::readAt(handle_, position_ * static_cast<std::int64_t>(kRecordSize), bytes.data(),
                                           kRecordSize);
    if (n != kRecordSize) throw IoError(IoError::ReadBeyondEnd);
    buffer.bytes() = bytes;
    ++position_;
}

void CaseFile::write(const TCaseRecord& buffer) {
    requireOpen();
    platform::writeAt(handle_, position_ * static_cast<std::int64_t>(kRecordSize), buffer.bytes().data(), kRecordSize);
    ++position_;
}

std::int64_t CaseFile::append(TCaseRecord& buffer, const std::function<void(TCaseRecord&)>& fill) {
    requireOpen();
    LockGuard lock(handle_);
    const std::int64_t n = count();
    seek(n);
    fill(buffer);
    buffer.clearFiller();
    write(buffer);
    platform::syncFile(handle_);
    return n;
}

template <typename Visit>
std::int64_t CaseFile::scanBlocks(TCaseRecord& buffer, Visit&& visit) {
    requireOpen();
    platform::adviseSequential(handle_);
    const std::size_t blockBytes = kScanBlockRecords * kRecordSize;
    const AlignedBlock block(blockBytes);
    std::int64_t read = 0;
    for (;;) {
        const std::size_t got = platform::readAt(handle_, position_ * static_cast<std::int64_t>(kRecordSize),
                                                 block.data(), blockBytes);
        const std::size_t records = got / kRecordSize;
        for (std::size_t i = 0; i < records; ++i) {
            ++position_;
            visit(RecordView(block.data() + i * kRecordSize));
        }
        if (records > 0) std::memcpy(buffer.bytes().data(), block.data() + (records - 1) * kRecordSize, kRecordSize);
        read += static_cast<std::int64_t>(records);
        if (got < blockBytes) break;
    }
    return read;
}

void CaseFile::scan(TCaseRecord& buffer, const std::function<void(const RecordView&)>& visit) {
    scanBlocks(buffer, visit);
}

std::int64_t CaseFile::readThrough(TCaseRecord& buffer) {
    return scanBlocks(buffer, [](const RecordView&) {});
}

std::optional<std::int64_t> wholeRecordsIn(const std::filesystem::path& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    return static_cast<std::int64_t>(size / kRecordSize);
}

void CaseFile::scanInParallel(std::size_t threads, const std::function<void(std::size_t, const RecordView&)>& visit,
                              const std::function<void(std::size_t)>& inOrder) {
    requireOpen();
    const std::int64_t first = position_;
    const std::int64_t records = std::max<std::int64_t>(count() - first, 0);
    const auto perBlock = static_cast<std::int64_t>(kSharedScanBlockRecords);
    const std::int64_t blocks = (records + perBlock - 1) / perBlock;
    threads = static_cast<std::size_t>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(threads), 1, std::max<std::int64_t>(blocks, 1)));

    // A thread waits its turn by looking, not by sleeping: a turn passes
    // every few microseconds, and being woken takes longer than that.
    std::atomic<std::int64_t> turn = 0;  // the block whose inOrder call is next
    std::atomic<bool> failed = false;
    std::mutex failureMutex;
    std::exception_ptr failure;
    auto fail = [&] {
        const std::lock_guard lock(failureMutex);
        if (!failure) failure = std::current_exception();
        failed = true;
    };
    auto work = [&](std::size_t thread) {
        try {
            const AlignedBlock piece(kSharedScanPieceRecords * kRecordSize);
            for (auto b = static_cast<std::int64_t>(thread); b < blocks; b += static_cast<std::int64_t>(threads)) {
                const std::int64_t end = std::min(first + (b + 1) * perBlock, first + records);
                for (std::int64_t start = first + b * perBlock; start < end;) {
                    const std::int64_t wanted = std::min(static_cast<std::int64_t>(kSharedScanPieceRecords),
                                                         end - start);
                    const std::size_t bytes = static_cast<std::size_t>(wanted) * kRecordSize;
                    const std::size_t got = platform::readAt(handle_, start * static_cast<std::int64_t>(kRecordSize),
                                                             piece.data(), bytes);
                    // Records are never removed: a short read is a file that changed under us.
                    if (got != bytes) throw IoError(IoError::ReadBeyondEnd);
                    for (std::int64_t i = 0; i < wanted; ++i)
                        visit(thread, RecordView(piece.data() + static_cast<std::size_t>(i) * kRecordSize));
                    start += wanted;
                }
                while (turn.load(std::memory_order_acquire) != b) {
                    if (failed) return;
                    std::this_thread::yield();
                }
                inOrder(thread);
                turn.store(b + 1, std::memory_order_release);
            }
        } catch (...) {
            fail();
        }
    };
    std::vector<std::thread> helpers;
    try {
        for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work, t);
    } catch (...) {
        fail();  // no thread to be had: those started stop, and so does this one
    }
    work(0);
    for (std::thread& h : helpers) h.join();
    if (failure) std::rethrow_exception(failure);
    position_ = first + records;
}

}  // namespace tamarek
