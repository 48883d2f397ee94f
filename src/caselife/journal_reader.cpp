#include "caselife/journal_reader.h"

#include "caselife/journal.h"
#include "caselife/journal_io.h"

#include "store/path_text.h"
#include "store/translation.h"

#include <QStringList>

#include <algorithm>

namespace tamarek::caselife {

JournalReader::JournalReader(std::filesystem::path caseFile)
    : caseFile_(std::move(caseFile)), journal_(journalPathFor(caseFile_)) {}

JournalScan JournalReader::scan(const std::function<void(const EntryView&)>& visit, Range range) const {
    JournalScan s;
    if (!platform::fileExists(journal_)) return s;
    io::requireRegularFile(journal_);
    s.exists = true;
    const platform::OpenHandle file(platform::openFileReadOnly(journal_));
    const platform::FileHandle h = file.get();
    const std::int64_t size = platform::fileSize(h);
    s.fileSize = size;
    constexpr auto kFirst = static_cast<std::int64_t>(format::kHeaderSize);
    // A writer makes a journal whole with its header before it gives it its
    // name, so a shorter one was emptied or cut.
    if (size < kFirst) {
        s.shortFile = true;
        return s;
    }
    const io::Header header = io::readHeader(h, journal_);
    io::requireBelongs(header, io::firstCaseDigest(caseFile_), journal_, caseFile_);

    const bool endKnown = header.end && *header.end >= kFirst;
    const std::int64_t end = endKnown ? *header.end : size;
    std::int64_t readTo = std::min(end, size);
    if (range.endAt && *range.endAt >= kFirst && *range.endAt < readTo) readTo = *range.endAt;
    const std::int64_t from = range.from ? std::clamp(*range.from, kFirst, readTo) : kFirst;
    io::Followed f = io::followFrames(h, from, readTo, visit);
    // What follows the last whole entry up to the file's end is either
    // missing (the header says it was confirmed) or the tail (the header's
    // end is lost): not a damaged stretch of its own.
    const bool runsToFileEnd = readTo == size && (!endKnown || end > size);
    if (runsToFileEnd && f.lastWholeEnd < readTo) {
        --f.damaged;
        if (!f.damage.empty() && f.damage.back().from == f.lastWholeEnd) f.damage.pop_back();
    }
    s.entries = f.entries;
    s.damaged = f.damaged;
    s.damage = std::move(f.damage);
    s.rejected = f.rejected;
    s.rejectedListed = std::move(f.rejectedListed);
    s.outOfSequence = f.outOfSequence;
    if (!endKnown) {
        s.endRecovered = true;
        s.end = runsToFileEnd ? f.lastWholeEnd : readTo;
        s.tailBytes = size - s.end;
        return s;
    }
    s.end = end;
    if (end > size) {
        s.missingFrom = runsToFileEnd ? f.lastWholeEnd : size;
        return s;
    }
    s.tailBytes = size - end;
    if (s.tailBytes > 0 && !range.endAt) {
        // One whole entry there is a write that was not confirmed; more are
        // entries the header's end was moved back over.
        const io::Followed past = io::followFrames(
            h, end, size, [](const EntryView&) {}, false);
        s.entriesPastEnd = past.entries + past.rejected;
    }
    return s;
}

std::optional<QString> damageReport(const JournalScan& s, const std::filesystem::path& journal) {
    if (!s.isDamaged()) return std::nullopt;
    const QString name = pathText(journal.filename());
    if (s.shortFile)
        return s.fileSize == 0
                   ? translate("tamarek::caselife",
                               "%1 is damaged: it is empty, with no header and no entry; no entry can be read.")
                         .arg(name)
                   : translate("tamarek::caselife",
                               "%1 is damaged: it is %2 bytes long, shorter than a journal's header; no entry can be "
                               "read.")
                         .arg(name)
                         .arg(s.fileSize);
    QStringList parts;
    if (s.missingFrom)
        parts << translate("tamarek::caselife",
                           "confirmed entries from byte %1 to byte %2 are missing (the file ends at byte %3)")
                     .arg(*s.missingFrom)
                     .arg(s.end)
                     .arg(s.fileSize);
    if (s.damaged > 0) {
        const io::ByteRange& first = s.damage.front();
        parts << (s.damaged == 1 ? translate("tamarek::caselife", "bytes %1 to %2 cannot be read as entries")
                                       .arg(first.from)
                                       .arg(first.to - 1)
                                 : translate("tamarek::caselife",
                                             "%1 stretches cannot be read as entries, the first from byte %2 to %3")
                                       .arg(s.damaged)
                                       .arg(first.from)
                                       .arg(first.to - 1));
    }
    if (s.entriesPastEnd > 1)
        parts << translate("tamarek::caselife", "%1 whole entries lie past the header's end at byte %2")
                     .arg(s.entriesPastEnd)
                     .arg(s.end);
    if (s.endRecovered)
        parts << translate("tamarek::caselife", "the header's end cannot be read; the entries were followed to byte %1")
                     .arg(s.end);
    return translate("tamarek::caselife", "%1 is damaged: %2; the entries there are not applied.")
        .arg(name, parts.join(QStringLiteral("; ")));
}

}  // namespace tamarek::caselife
