#include "caselife/journal_io.h"

#include "caselife/journal.h"
#include "store/aligned_block.h"
#include "store/case_file.h"
#include "store/path_text.h"
#include "store/translation.h"

#include <algorithm>
#include <cstring>

namespace tamarek::caselife {
namespace {

QString tr(const char* text) { return translate("tamarek::caselife", text); }

// Large enough that a scan costs few system calls, small enough that memory
// stays flat: sixteen of the longest frames.
constexpr std::size_t kFollowBlockSize = 16 * format::kMaxFrameSize;

}  // namespace

std::filesystem::path journalPathFor(const std::filesystem::path& caseFile) {
    std::filesystem::path p = caseFile;
    return p.replace_extension(kJournalExtension);
}

namespace io {

std::array<std::uint8_t, 16> encodeEnd(std::int64_t end) {
    std::array<std::uint8_t, 16> slot{};
    format::put64(slot.data(), static_cast<std::uint64_t>(end));
    format::put64(slot.data() + 8, format::check64(slot.data(), 8));
    return slot;
}

std::array<std::uint8_t, format::kHeaderSize> encodeHeader(const CaseDigest& firstCase, std::int64_t createdUtcMillis,
                                                           std::int64_t end) {
    std::array<std::uint8_t, format::kHeaderSize> h{};
    std::memcpy(h.data() + format::kMagicOffset, format::kMagic.data(), format::kMagic.size());
    format::put16(h.data() + format::kVersionOffset, format::kVersion);
    format::put16(h.data() + format::kHeaderSizeOffset, static_cast<std::uint16_t>(format::kHeaderSize));
    std::memcpy(h.data() + format::kFirstCaseOffset, firstCase.bytes.data(), firstCase.bytes.size());
    format::put64(h.data() + format::kCreatedOffset, static_cast<std::uint64_t>(createdUtcMillis));
    format::put64(h.data() + format::kIdentityCheckOffset, format::check64(h.data(), format::kIdentityCheckOffset));
    const auto slot = encodeEnd(end);
    std::memcpy(h.data() + format::kEndOffset, slot.data(), slot.size());
    return h;
}

Header readHeader(platform::FileHandle h, const std::filesystem::path& journal) {
    std::array<std::uint8_t, format::kHeaderSize> b{};
    if (platform::readAt(h, 0, b.data(), b.size()) != b.size()) throw IoError(IoError::ReadBeyondEnd);
    const QString name = pathText(journal.filename());
    if (std::memcmp(b.data(), format::kMagic.data(), format::kMagic.size()) != 0)
        throw JournalError(tr("%1 is not a case journal.").arg(name));
    if (format::get64(b.data() + format::kIdentityCheckOffset) !=
        format::check64(b.data(), format::kIdentityCheckOffset))
        throw JournalError(tr("The header of %1 is damaged: which case file it belongs to cannot be read.").arg(name));
    if (format::get16(b.data() + format::kVersionOffset) != format::kVersion ||
        format::get16(b.data() + format::kHeaderSizeOffset) != format::kHeaderSize)
        throw JournalError(tr("%1 was written by a newer program and cannot be read by this one.").arg(name));
    Header header;
    header.firstCase = CaseDigest::at(b.data() + format::kFirstCaseOffset);
    header.createdUtcMillis = static_cast<std::int64_t>(format::get64(b.data() + format::kCreatedOffset));
    if (format::get64(b.data() + format::kEndCheckOffset) == format::check64(b.data() + format::kEndOffset, 8))
        header.end = static_cast<std::int64_t>(format::get64(b.data() + format::kEndOffset));
    return header;
}

std::optional<CaseDigest> firstCaseDigest(const std::filesystem::path& caseFile) {
    CaseFile cases;
    cases.bind(caseFile);
    cases.openForReading();
    if (cases.count() == 0) return std::nullopt;
    TCaseRecord first;
    cases.read(first);
    return digestOf(first.view());
}

void requireBelongs(const Header& header, const std::optional<CaseDigest>& firstCase,
                    const std::filesystem::path& journal, const std::filesystem::path& caseFile) {
    if (firstCase && *firstCase == header.firstCase) return;
    throw JournalError(tr("%1 belongs to another case file: its first case is not the first case of %2. "
                          "It is left as it is; move it away to start a new journal.")
                           .arg(pathText(journal.filename()), pathText(caseFile.filename())));
}

Followed followFrames(platform::FileHandle h, std::int64_t from, std::int64_t to,
                      const std::function<void(const EntryView&)>& entry) {
    Followed f;
    f.wholeEnd = from;
    const AlignedBlock block(kFollowBlockSize);
    std::int64_t blockStart = from;  // the file offset of block.data()[0]
    std::size_t filled = 0;
    std::int64_t at = from;
    while (at < to) {
        const auto inBlock = static_cast<std::size_t>(at - blockStart);
        const std::size_t available = filled - inBlock;
        const auto wanted = static_cast<std::size_t>(to - at);
        const format::Frame frame = format::frameAt(block.data() + inBlock, std::min(available, wanted));
        if (frame.state == format::FrameState::Short) {
            if (available >= wanted) {  // the range ends inside this frame
                f.brokenAt = at;
                break;
            }
            // Keep the frame's start and read on behind it.
            std::memmove(block.data(), block.data() + inBlock, available);
            blockStart = at;
            filled = available;
            const std::size_t room = std::min<std::size_t>(block.size() - filled,
                                                           static_cast<std::size_t>(to - at) - filled);
            const std::size_t got = platform::readAt(h, blockStart + static_cast<std::int64_t>(filled),
                                                     block.data() + filled, room);
            if (got == 0) {  // the file ends before `to`
                f.brokenAt = at;
                break;
            }
            filled += got;
            continue;
        }
        if (frame.state == format::FrameState::Broken) {
            f.brokenAt = at;
            break;
        }
        const std::uint8_t* bytes = block.data() + inBlock;
        const auto view = frame.state == format::FrameState::Whole
                              ? EntryView::parse(format::frameBody(bytes), format::frameBodySize(bytes), at)
                              : std::nullopt;
        if (view) {
            if (f.lastSequence && view->sequence() != *f.lastSequence + 1) ++f.outOfSequence;
            f.lastSequence = view->sequence();
            ++f.entries;
            entry(*view);
        } else {
            ++f.damaged;
        }
        at += static_cast<std::int64_t>(frame.size);
        f.wholeEnd = at;
    }
    return f;
}

}  // namespace io
}  // namespace tamarek::caselife
