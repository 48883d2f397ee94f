// The case file: a headerless sequence of 488-byte case records in the order
// they were saved. Records are only ever appended; nothing in this program
// changes, deletes or compacts them.
//
// CaseFile is the one handle on that file that the desk and the browse window
// share. It is bound to a name once and then opened and closed by each
// handler; opening an open handle closes it first, so a handler that stopped
// early (after a failure) leaves nothing behind that the next one trips over.
//
// Contracts:
// - count() is the number of whole records; a trailing partial record (left
//   by a write the disk could not finish) is never counted or read, and the
//   next append overwrites it.
// - read() past the last whole record throws IoError(ReadBeyondEnd).
// - append() is the only write. It holds an exclusive lock from taking the
//   count to the end of the write, so two desks saving at the same moment
//   both land, one after the other, and it returns only once the record is
//   on the disk.
// - Every failure throws IoError; the handle may be left open.
#pragma once

#include "store/case_record.h"
#include "store/platform_file.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace tamarek {

inline const std::filesystem::path kCaseFileName = std::filesystem::path(u8"garanciális_ügyek.gar");

// How many whole records the file at `path` holds, by its size, without
// opening it (a quick look, for sizing and for noticing new cases); nothing
// when its size cannot be read.
std::optional<std::int64_t> wholeRecordsIn(const std::filesystem::path& path);

class CaseFile {
public:
    CaseFile() = default;
    ~CaseFile();
    CaseFile(const CaseFile&) = delete;
    CaseFile& operator=(const CaseFile&) = delete;

    // Associates the handle with a file name; a relative name is resolved
    // against the working directory at each create and open.
    void bind(std::filesystem::path name);
    const std::filesystem::path& name() const { return name_; }

    bool exists() const;
    void create();  // empty (truncated), open, at record 0
    void open();    // existing file, open, at record 0
    // Existing file, open for reading only (for tools that never write; the
    // desk always opens for reading and writing). write() and append() then
    // fail with "File access denied".
    void openForReading();
    void close();
    bool isOpen() const { return handle_.valid(); }

    std::int64_t count() const;
    void seek(std::int64_t record);
    std::int64_t position() const { return position_; }
    bool atEnd() const { return position_ >= count(); }
    void read(TCaseRecord& buffer);
    void write(const TCaseRecord& buffer);

    // Appends the record at the current record count: locks, counts, seeks,
    // lets `fill` assign the buffer, writes, flushes to the disk, unlocks.
    // If `fill` throws, nothing is written and the lock is released; the
    // fields it assigned so far stay in the buffer. Returns the record's index.
    std::int64_t append(TCaseRecord& buffer, const std::function<void(TCaseRecord&)>& fill);

    // Reads every whole record from the current position to the end of the
    // file in large blocks and hands each to `visit`, in file order; the
    // position ends after the last record read. Memory use does not grow
    // with the file. The last record read is left in `buffer`, as if each
    // had been read into it in turn. A read that fails part-way throws with
    // the position after the last record handed over, which stays in
    // `buffer`.
    void scan(TCaseRecord& buffer, const std::function<void(const RecordView&)>& visit);
    // The same read with nothing to test: returns how many records were read.
    std::int64_t readThrough(TCaseRecord& buffer);

private:
    void requireOpen() const;
    template <typename Visit>
    std::int64_t scanBlocks(TCaseRecord& buffer, Visit&& visit);

    std::filesystem::path name_;
    platform::FileHandle handle_;
    std::int64_t position_ = 0;
};

}  // namespace tamarek
