#include "caselife/journal_writer.h"

#include "caselife/case_life.h"
#include "caselife/journal.h"
#include "caselife/journal_io.h"
#include "store/case_file.h"
#include "store/path_text.h"
#include "store/translation.h"

#include <algorithm>
#include <system_error>

namespace tamarek::caselife {
namespace {

constexpr auto kFirst = static_cast<std::int64_t>(format::kHeaderSize);

std::filesystem::path folderOf(const std::filesystem::path& file) {
    return file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
}

// The journal, opened for writing; made when there is none yet, with the
// case file's permissions (it holds what customers were told) and its whole
// header, before it is given its name: no one ever sees a journal without
// one, so a shorter journal is always damage.
platform::FileHandle openOrMake(const std::filesystem::path& journal, const std::filesystem::path& caseFile,
                                const CaseDigest& firstCase, std::int64_t createdUtcMillis) {
    io::requireRegularFile(journal);
    if (platform::fileExists(journal)) return platform::openFile(journal);
    const std::filesystem::path folder = folderOf(journal);
    const std::filesystem::path part = folder / partFileName(journal);
    platform::FileHandle made = platform::createUnnamedFile(folder);
    const bool unnamed = made.valid();
    if (!unnamed) made = platform::createNewFile(part);
    bool named = false;
    bool open = true;
    try {
        {
            const platform::OpenHandle cases(platform::openFileReadOnly(caseFile));
            platform::copyPermissions(cases.get(), made);
        }
        const auto header = io::encodeHeader(firstCase, createdUtcMillis, kFirst);
        platform::writeAt(made, 0, header.data(), header.size());
        platform::syncFile(made);
        if (unnamed) {
            named = platform::nameUnnamedFile(made, journal);
        } else {
            // Windows renames no file that is open.
            platform::closeFile(made);
            open = false;
            named = platform::renameNoReplace(part, journal);
        }
        if (named) platform::syncFolder(folder);
    } catch (...) {
        if (open) platform::closeFile(made);
        std::error_code ignored;
        if (!unnamed) std::filesystem::remove(part, ignored);
        throw;
    }
    // Opened again by its name (also when another writer named its journal
    // first): a watch on the folder sees the writes through that name only.
    if (open) platform::closeFile(made);
    std::error_code ignored;
    if (!unnamed) std::filesystem::remove(part, ignored);
    io::requireRegularFile(journal);
    return platform::openFile(journal);
}

struct Tail {
    std::int64_t end;
    std::uint32_t nextSequence;
};

// The next number: one past the highest of the whole entries, and past every
// entry the damaged bytes after the last whole one may have held, so that no
// number is ever given out twice.
std::uint64_t nextAfter(const io::Followed& f, std::int64_t end) {
    const std::uint64_t past = f.highestSequence ? std::uint64_t{*f.highestSequence} + 1 : 0;
    const std::int64_t unread = std::max<std::int64_t>(0, end - f.lastWholeEnd);
    return past + static_cast<std::uint64_t>(unread) / format::kMinFrameSize;
}

// Where the next entry goes and the number it gets. The header's end is the
// high-water mark: the next entry goes there, never before it, whatever the
// bytes before it hold. It is trusted once the entry before it checks out,
// read back from its trailer; only when that is damaged (a disk that lost a
// write, a file cut short) is the journal followed from its start for the
// highest number. Without a header's end that can be read, the entry goes
// after the last whole one.
Tail findTail(platform::FileHandle h, const io::Header& header, std::int64_t size, const std::filesystem::path& path) {
    if (!header.end || *header.end < kFirst) {
        const io::Followed f = io::followFrames(h, kFirst, size, [](const EntryView&) {});
        return {f.lastWholeEnd,
                static_cast<std::uint32_t>(std::min<std::uint64_t>(nextAfter(f, f.lastWholeEnd), format::kNoEntry))};
    }
    const std::int64_t end = *header.end;
    std::optional<std::uint64_t> next;
    if (end == kFirst) next = 0;
    std::array<std::uint8_t, format::kFrameLengthSize> length{};
    if (!next && end <= size && end - kFirst >= static_cast<std::int64_t>(format::kFrameOverhead) &&
        platform::readAt(h, end - static_cast<std::int64_t>(length.size()), length.data(), length.size()) ==
            length.size()) {
        const std::size_t frameSize = format::get32(length.data()) + format::kFrameOverhead;
        const std::int64_t start = end - static_cast<std::int64_t>(frameSize);
        if (frameSize <= format::kMaxFrameSize && start >= kFirst) {
            QByteArray frame(static_cast<qsizetype>(frameSize), '\0');
            auto* bytes = reinterpret_cast<std::uint8_t*>(frame.data());
            if (platform::readAt(h, start, bytes, frameSize) == frameSize &&
                format::frameAt(bytes, frameSize).state == format::FrameState::Whole)
                if (const auto last = EntryView::parse(format::frameBody(bytes), format::frameBodySize(bytes)))
                    next = std::uint64_t{last->sequence()} + 1;
        }
    }
    if (!next) next = nextAfter(io::followFrames(h, kFirst, std::min(end, size), [](const EntryView&) {}), end);
    if (end < size) {
        // Past the end lies at most one whole entry: a write that was not
        // confirmed, with the number the next one gets. More, or another
        // number, are entries the header's end was moved back over.
        const io::Followed past = io::followFrames(
            h, end, size, [](const EntryView&) {}, false);
        const std::uint64_t whole = past.entries + past.rejected;
        if (whole > 1 || (whole == 1 && past.lastSequence != *next))
            throw JournalError(translate("tamarek::caselife",
                                         "%1 is damaged: its header's end (byte %2) lies before %3 whole entries, "
                                         "which a new entry would be written over.")
                                   .arg(pathText(path.filename()))
                                   .arg(end)
                                   .arg(whole));
    }
    return {end, static_cast<std::uint32_t>(std::min<std::uint64_t>(*next, format::kNoEntry))};
}

// This case's entries up to `end`, folded by the step rules.
CaseSteps stepsOf(platform::FileHandle h, std::int64_t end, std::int64_t position, const CaseDigest& digest) {
    CaseSteps steps;
    io::followFrames(h, kFirst, end, [&](const EntryView& e) {
        if (e.casePosition() == position && e.caseDigest() == digest) steps.add(e);
    });
    steps.fold();
    return steps;
}

}  // namespace

AppendedEntry appendEntry(const std::filesystem::path& caseFile, std::int64_t position, const NewEntry& entry,
                          const EntryStamp& stamp) {
    // The case and the case file's first one, read before the lock: a record
    // never changes once it is saved.
    CaseFile cases;
    cases.bind(caseFile);
    cases.openForReading();
    const std::int64_t count = cases.count();
    if (position < 0 || position >= count)
        throw JournalError(translate("tamarek::caselife", "There is no case at position %1: %2 holds %3.")
                               .arg(position)
                               .arg(pathText(caseFile.filename()))
                               .arg(count));
    TCaseRecord record;
    cases.seek(position);
    cases.read(record);
    TCaseRecord first = record;
    if (position != 0) {
        cases.seek(0);
        cases.read(first);
    }
    const CaseDigest digest = digestOf(record.view());
    const CaseDigest firstDigest = digestOf(first.view());
    // Everything but the case's steps can be told before the journal is
    // touched, so a refused entry never makes a journal.
    if (const auto problem = entryProblem(entry, stamp, record.view(), format::kNoEntry - 1))
        throw EntryRefused(*problem);

    const std::filesystem::path path = journalPathFor(caseFile);
    if (!platform::fileExists(path)) {
        // The case's first entry: it follows no step.
        CaseSteps none;
        none.fold();
        if (const auto problem = none.problemOf(entry)) throw EntryRefused(*problem);
    }
    platform::OpenHandle journal(openOrMake(path, caseFile, firstDigest, stamp.utcMillis));
    const platform::FileHandle h = journal.get();
    platform::AppendLock lock(h);
    const std::int64_t size = platform::fileSize(h);
    if (size < kFirst)
        throw JournalError(translate("tamarek::caselife",
                                     "%1 is damaged: it is %2 bytes long, shorter than a journal's header (emptied "
                                     "or cut). It is left as it is; restore it from a backup, or move it away to "
                                     "start a new journal.")
                               .arg(pathText(path.filename()))
                               .arg(size));
    const io::Header header = io::readHeader(h, path);
    io::requireBelongs(header, firstDigest, path, caseFile);
    const Tail tail = findTail(h, header, size, path);
    if (tail.nextSequence == format::kNoEntry)
        throw JournalError(translate("tamarek::caselife", "The journal is full."));
    if (const auto problem = entryProblem(entry, stamp, record.view(), tail.nextSequence)) throw EntryRefused(*problem);
    const CaseSteps steps = stepsOf(h, std::min(tail.end, size), position, digest);
    if (const auto problem = steps.problemOf(entry)) throw EntryRefused(*problem);

    const QByteArray frame = encodeEntry(tail.nextSequence, position, digest, stamp, entry);
    platform::writeAt(h, tail.end, frame.constData(), static_cast<std::size_t>(frame.size()));
    platform::syncFile(h);
    const auto end = io::encodeEnd(tail.end + frame.size());
    platform::writeAt(h, format::kEndOffset, end.data(), end.size());
    platform::syncFile(h);
    return {tail.nextSequence, tail.end};
}

}  // namespace tamarek::caselife
