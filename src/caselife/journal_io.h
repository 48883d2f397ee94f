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
// Reads and checks the header of a file at least kHeaderSize long; throws
// JournalError for a file that is no journal of this program's.
Header readHeader(platform::FileHandle h, const std::filesystem::path& journal);

// The digest of the case file's record 0; nothing when it holds none.
std::optional<CaseDigest> firstCaseDigest(const std::filesystem::path& caseFile);
// Throws JournalError unless the journal was made for this case file.
void requireBelongs(const Header& header, const std::optional<CaseDigest>& firstCase,
                    const std::filesystem::path& journal, const std::filesystem::path& caseFile);

// Follows the frames from `from` (a frame's start) up to `to`, reading in
// blocks of a fixed size (memory does not grow with the journal). Each whole
// entry goes to `entry`; a frame that fails its check, or whose fields do not
// hold together, is skipped and counted.
struct Followed {
    std::uint64_t entries = 0;
    std::uint64_t damaged = 0;
    std::uint64_t outOfSequence = 0;  // entries whose number is not one more than the one before
    std::int64_t wholeEnd = 0;        // just past the last frame followed (whole or damaged)
    std::optional<std::uint32_t> lastSequence;
    std::optional<std::int64_t> brokenAt;  // a frame no length could be read for: nothing after it is followed
};
Followed followFrames(platform::FileHandle h, std::int64_t from, std::int64_t to,
                      const std::function<void(const EntryView&)>& entry);

}  // namespace tamarek::caselife::io
