#include "caselife/journal_io.h"

#include "caselife/journal.h"
#include "store/aligned_block.h"
#include "store/case_file.h"
#include "store/path_text.h"
#include "store/translation.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>

namespace tamarek::caselife {
namespace {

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
        throw JournalError(translate("tamarek::caselife", "%1 is not a case journal.").arg(name));
    if (format::get64(b.data() + format::kIdentityCheckOffset) !=
        format::check64(b.data(), format::kIdentityCheckOffset))
        throw JournalError(
            translate("tamarek::caselife", "The header of %1 is damaged: which case file it belongs to cannot be read.")
                .arg(name));
    if (format::get16(b.data() + format::kVersionOffset) != format::kVersion ||
        format::get16(b.data() + format::kHeaderSizeOffset) != format::kHeaderSize)
        throw JournalError(
            translate("tamarek::caselife", "%1 was written by a newer program and cannot be read by this one.")
                .arg(name));
    Header header;
    header.firstCase = CaseDigest::at(b.data() + format::kFirstCaseOffset);
    header.createdUtcMillis = static_cast<std::int64_t>(format::get64(b.data() + format::kCreatedOffset));
    if (format::get64(b.data() + format::kEndCheckOffset) == format::check64(b.data() + format::kEndOffset, 8))
        header.end = static_cast<std::int64_t>(format::get64(b.data() + format::kEndOffset));
    return header;
}

void requireRegularFile(const std::filesystem::path& journal) {
    // stat, which opens nothing; a link counts as what it leads to.
    std::error_code ec;
    const std::filesystem::file_type type = std::filesystem::status(journal, ec).type();
    if (ec || type == std::filesystem::file_type::regular || type == std::filesystem::file_type::not_found) return;
    throw JournalError(translate("tamarek::caselife",
                                 "%1 is not a regular file (a folder, a named pipe or a device), so it is no "
                                 "journal. It is left as it is.")
                           .arg(pathText(journal.filename())));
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
    throw JournalError(translate("tamarek::caselife",
                                 "%1 belongs to another case file: its first case is not the first case of %2. "
                                 "It is left as it is; move it away to start a new journal.")
                           .arg(pathText(journal.filename()), pathText(caseFile.filename())));
}

namespace {

// The journal's bytes from one offset on, read in blocks: a frame (at most
// kMaxFrameSize) at any offset below `to` is whole in memory once asked for.
class Window {
public:
    Window(platform::FileHandle h, std::int64_t to) : h_(h), to_(to), block_(kFollowBlockSize) {}

    // The bytes from `at` on, `want` of them, fewer only where `to` or the
    // file ends.
    std::pair<const std::uint8_t*, std::size_t> at(std::int64_t at, std::size_t want) {
        want = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(want), std::min(to_, ended_) - at));
        if (at < start_ || at > start_ + static_cast<std::int64_t>(filled_)) {
            start_ = at;
            filled_ = 0;
        }
        auto in = static_cast<std::size_t>(at - start_);
        if (filled_ - in < want) {
            std::memmove(block_.data(), block_.data() + in, filled_ - in);
            filled_ -= in;
            start_ = at;
            in = 0;
            while (filled_ < want) {
                const std::int64_t next = start_ + static_cast<std::int64_t>(filled_);
                const std::size_t room = std::min<std::size_t>(block_.size() - filled_,
                                                               static_cast<std::size_t>(to_ - next));
                const std::size_t got = platform::readAt(h_, next, block_.data() + filled_, room);
                if (got == 0) {  // the file ends before `to`
                    ended_ = next;
                    want = filled_;
                    break;
                }
                filled_ += got;
            }
        }
        return {block_.data() + in, std::min(want, filled_ - in)};
    }

private:
    platform::FileHandle h_;
    std::int64_t to_;
    std::int64_t ended_ = std::numeric_limits<std::int64_t>::max();
    AlignedBlock block_;
    std::int64_t start_ = 0;  // the file offset of block_.data()[0]
    std::size_t filled_ = 0;
};

}  // namespace

Followed followFrames(platform::FileHandle h, std::int64_t from, std::int64_t to,
                      const std::function<void(const EntryView&)>& entry, bool resync) {
    Followed f;
    f.lastWholeEnd = from;
    Window window(h, to);
    std::optional<std::int64_t> damageFrom;
    const auto endDamage = [&](std::int64_t until) {
        if (!damageFrom) return;
        ++f.damaged;
        if (f.damage.size() < Followed::kListed) f.damage.push_back({*damageFrom, until});
        damageFrom.reset();
    };
    std::int64_t at = from;
    while (at < to) {
        const auto [bytes, available] = window.at(at, format::kMaxFrameSize);
        const format::Frame frame = format::frameAt(bytes, available);
        if (frame.state == format::FrameState::Whole) {
            if (const auto view = EntryView::parse(format::frameBody(bytes), format::frameBodySize(bytes), at)) {
                endDamage(at);
                const std::uint32_t sequence = view->sequence();
                if (f.lastSequence && sequence != *f.lastSequence + 1) ++f.outOfSequence;
                f.lastSequence = sequence;
                if (!f.highestSequence || sequence > *f.highestSequence) f.highestSequence = sequence;
                if (view->valuesHold()) {
                    ++f.entries;
                    entry(*view);
                } else {
                    ++f.rejected;
                    if (f.rejectedListed.size() < Followed::kListed)
                        f.rejectedListed.push_back({sequence, view->casePosition(), at});
                }
                at += static_cast<std::int64_t>(frame.size);
                f.lastWholeEnd = at;
                continue;
            }
        }
        if (!resync) {
            f.stoppedAt = at;
            return f;
        }
        if (!damageFrom) damageFrom = at;
        // A frame whose lengths agree but whose check fails (a byte of its
        // body changed) ends where its lengths say; anything else is
        // searched byte by byte for the next frame whose check holds.
        const bool sized = frame.state == format::FrameState::Damaged ||
                           (frame.state == format::FrameState::Whole && frame.size > 0);
        at += sized ? static_cast<std::int64_t>(frame.size) : 1;
    }
    endDamage(to);
    return f;
}

}  // namespace io
}  // namespace tamarek::caselife
