#include "caselife/journal_writer.h"

#include "caselife/journal.h"
#include "caselife/journal_io.h"
#include "store/case_file.h"
#include "store/path_text.h"
#include "store/translation.h"

namespace tamarek::caselife {
namespace {

QString tr(const char* text) { return translate("tamarek::caselife", text); }

// The journal, opened for writing; made (with the case file's permissions,
// since it holds what customers were told) when there is none yet.
platform::FileHandle openOrMake(const std::filesystem::path& journal, const std::filesystem::path& caseFile) {
    if (platform::fileExists(journal)) return platform::openFile(journal);
    platform::FileHandle made;
    try {
        made = platform::createNewFile(journal);
    } catch (const IoError&) {
        if (platform::fileExists(journal)) return platform::openFile(journal);  // another writer made it first
        throw;
    }
    try {
        const platform::OpenHandle cases(platform::openFileReadOnly(caseFile));
        platform::copyPermissions(cases.get(), made);
    } catch (...) {
        platform::closeFile(made);
        throw;
    }
    return made;
}

struct Tail {
    std::int64_t end;
    std::uint32_t nextSequence;
};

// Where the next entry goes and the number it gets. The header's end is
// trusted once the entry before it checks out, read back from its trailer;
// only when either is damaged (a disk that lost a write) is the journal
// followed from its start to find the end of the last whole entry.
Tail findTail(platform::FileHandle h, const io::Header& header, std::int64_t size) {
    constexpr auto kFirst = static_cast<std::int64_t>(format::kHeaderSize);
    if (header.end && *header.end >= kFirst && *header.end <= size) {
        const std::int64_t end = *header.end;
        if (end == kFirst) return {end, 0};
        std::array<std::uint8_t, format::kFrameLengthSize> length{};
        if (end - kFirst >= static_cast<std::int64_t>(format::kFrameOverhead) &&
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
                        return {end, last->sequence() + 1};
            }
        }
    }
    const io::Followed f = io::followFrames(h, kFirst, size, [](const EntryView&) {});
    return {f.wholeEnd, f.lastSequence ? *f.lastSequence + 1 : 0};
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
        throw JournalError(tr("There is no case at position %1: %2 holds %3.")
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
    // Everything but the correction's reach can be told before the journal
    // is touched, so a refused entry never makes a journal.
    if (const auto problem = entryProblem(entry, stamp, record.view(), format::kNoEntry)) throw JournalError(*problem);

    const std::filesystem::path path = journalPathFor(caseFile);
    platform::OpenHandle journal(openOrMake(path, caseFile));
    const platform::FileHandle h = journal.get();
    platform::AppendLock lock(h);
    if (platform::fileSize(h) < static_cast<std::int64_t>(format::kHeaderSize)) {
        // New, or made by a writer that died before its header was whole:
        // no entry can have been confirmed in it.
        const auto header = io::encodeHeader(firstDigest, stamp.utcMillis, format::kHeaderSize);
        platform::writeAt(h, 0, header.data(), header.size());
        platform::syncFile(h);
    }
    const io::Header header = io::readHeader(h, path);
    io::requireBelongs(header, firstDigest, path, caseFile);
    const Tail tail = findTail(h, header, platform::fileSize(h));
    if (tail.nextSequence == format::kNoEntry) throw JournalError(tr("The journal is full."));
    if (const auto problem = entryProblem(entry, stamp, record.view(), tail.nextSequence)) throw JournalError(*problem);

    const QByteArray frame = encodeEntry(tail.nextSequence, position, digest, stamp, entry);
    platform::writeAt(h, tail.end, frame.constData(), static_cast<std::size_t>(frame.size()));
    platform::syncFile(h);
    const auto end = io::encodeEnd(tail.end + frame.size());
    platform::writeAt(h, format::kEndOffset, end.data(), end.size());
    platform::syncFile(h);
    return {tail.nextSequence, tail.end};
}

}  // namespace tamarek::caselife
