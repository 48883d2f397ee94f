// What the journal's reader and writer share: the file handle and the
// lock, the header, and following the frames from one offset to another.
// Built on the store's platform layer (store/platform_file.h), as the case
// file is.
#pragma once

#include "caselife/case_digest.h"
#include "caselife/journal_entry.h"
#include "store/platform_file.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace tamarek::caselife::io {

struct Header {
    CaseDigest firstCase;
    std::int64_t createdUtcMillis = 0;
    // Where the confirmed entries end; nothing when that slot fails its check.
    std::optional<std::int64_t> end;
};

std::array<std::uint8_t, format::kHeaderSize> encodeHeader(const CaseDigest& firstCase, std::int64_t createdUtcMillis,
                                                           std::int64_t end);
// The end slot alone (bytes 48..63), as each append rewrites it.
std::array<std::uint8_t, 16> encodeEnd(std::int64_t end);
// Throws JournalError, naming the journal, when it is there but is not a
// regular file (a named pipe would hold a reader up for good).
void requireRegularFile(const std::filesystem::path& journal);

// Reads and checks the header of a file at least kHeaderSize long; throws
// JournalError for a file that is no journal of this program's.
Header readHeader(platform::FileHandle h, const std::filesystem::path& journal);

// The digest of the case file's record 0; nothing when it holds none.
std::optional<CaseDigest> firstCaseDigest(const std::filesystem::path& caseFile);
// Throws JournalError unless the journal was made for this case file.
void requireBelongs(const Header& header, const std::optional<CaseDigest>& firstCase,
                    const std::filesystem::path& journal, const std::filesystem::path& caseFile);

// A stretch of the journal's bytes, [from, to).
struct ByteRange {
    std::int64_t from = 0;
    std::int64_t to = 0;
};

// An entry whose frame is whole but whose values no writer puts down (a
// kind, detail, time or offset out of range): handed to no one, listed.
struct RejectedEntry {
    std::uint32_t sequence;
    std::int64_t position;
    std::int64_t offset;
};

// Follows the frames from `from` (a frame's start) up to `to`, reading in
// blocks of a fixed size (memory does not grow with the journal). Each whole
// entry whose values hold goes to `entry`. Bytes that are no whole frame (a
// check that fails, lengths that disagree, a frame cut off) are a damaged
// stretch: with `resync` the reading goes on at the next frame whose lengths
// agree and whose check holds; without it, it stops there.
struct Followed {
    static constexpr std::size_t kListed = 100;

    std::uint64_t entries = 0;
    std::uint64_t outOfSequence = 0;  // entries whose number is not one more than the one before
    std::int64_t lastWholeEnd = 0;    // just past the last whole frame (or `from`)
    std::optional<std::uint32_t> lastSequence;
    std::optional<std::uint32_t> highestSequence;
    std::uint64_t damaged = 0;      // damaged stretches
    std::vector<ByteRange> damage;  // the first kListed of them, in file order
    std::uint64_t rejected = 0;     // whole entries whose values do not hold
    std::vector<RejectedEntry> rejectedListed;
    std::optional<std::int64_t> stoppedAt;  // without `resync`: where the first damaged stretch starts
};
Followed followFrames(platform::FileHandle h, std::int64_t from, std::int64_t to,
                      const std::function<void(const EntryView&)>& entry, bool resync = true);

}  // namespace tamarek::caselife::io
