#include "caselife/journal_reader.h"

#include "caselife/journal.h"
#include "caselife/journal_io.h"

#include <algorithm>

namespace tamarek::caselife {

JournalReader::JournalReader(std::filesystem::path caseFile)
    : caseFile_(std::move(caseFile)), journal_(journalPathFor(caseFile_)) {}

JournalScan JournalReader::scan(const std::function<void(const EntryView&)>& visit, Range range) const {
    JournalScan s;
    if (!platform::fileExists(journal_)) return s;
    s.exists = true;
    const platform::OpenHandle file(platform::openFileReadOnly(journal_));
    const platform::FileHandle h = file.get();
    const std::int64_t size = platform::fileSize(h);
    constexpr auto kFirst = static_cast<std::int64_t>(format::kHeaderSize);
    // A journal being made: its first writer has not confirmed anything yet.
    if (size < kFirst) return s;
    const io::Header header = io::readHeader(h, journal_);
    io::requireBelongs(header, io::firstCaseDigest(caseFile_), journal_, caseFile_);

    std::int64_t end = size;
    if (header.end && *header.end >= kFirst && *header.end <= size)
        end = *header.end;
    else
        s.endRecovered = true;
    if (range.endAt && *range.endAt >= kFirst && *range.endAt < end) end = *range.endAt;
    const std::int64_t from = range.from ? std::clamp(*range.from, kFirst, end) : kFirst;
    const io::Followed f = io::followFrames(h, from, end, visit);
    s.entries = f.entries;
    s.damaged = f.damaged;
    s.outOfSequence = f.outOfSequence;
    // Without the header's end, a frame that cannot be followed is where the
    // entries stop: what comes after is the tail.
    if (!s.endRecovered) s.brokenAt = f.brokenAt;
    s.end = s.endRecovered ? f.wholeEnd : end;
    s.tailBytes = size - s.end;
    return s;
}

}  // namespace tamarek::caselife
