#include "store/case_file.h"

#include "store/aligned_block.h"
#include "store/errors.h"

#include <cstring>
#include <system_error>

namespace tamarek {
namespace {

// 2048 records, just under 1 MiB: large enough that a scan costs few system
// calls, small enough that memory stays flat however big the file is.
constexpr std::size_t kScanBlockRecords = 2048;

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
    platform::AppendLock lock(handle_);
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

}  // namespace tamarek
