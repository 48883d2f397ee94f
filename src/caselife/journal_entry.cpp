#include "caselife/journal_entry.h"
#include "store/translation.h"

#include "caselife/account_name.h"

#include <QDateTime>

#include <cstdlib>
#include <cstring>

namespace tamarek::caselife {
namespace {

QString tr(const char* text) { return translate("tamarek::caselife", text); }

// Days from 30 December 1899 to 1 January 1970.
constexpr std::int64_t kUnixDayZero = 25569;
constexpr std::int64_t kMillisPerDay = 86'400'000;
// Time zones lie within 14 hours of UTC; a wider offset is a clock's slip.
constexpr int kWidestOffsetMinutes = 16 * 60;

bool blank(const QString& s) { return s.trimmed().isEmpty(); }

}  // namespace

NewEntry NewEntry::sentToService(const QString& service, const QString& reference) {
    return {EntryKind::SentToService, 0, format::kNoEntry, service, reference};
}
NewEntry NewEntry::backFromService(const QString& note) {
    return {EntryKind::BackFromService, 0, format::kNoEntry, note, {}};
}
NewEntry NewEntry::customerTold(ToldBy how, const QString& what) {
    return {EntryKind::CustomerTold, static_cast<std::uint8_t>(how), format::kNoEntry, what, {}};
}
NewEntry NewEntry::closed(Settlement settlement, const QString& reason) {
    return {EntryKind::Closed, static_cast<std::uint8_t>(settlement), format::kNoEntry, reason, {}};
}
NewEntry NewEntry::note(const QString& text) { return {EntryKind::Note, 0, format::kNoEntry, text, {}}; }
NewEntry NewEntry::correction(std::uint32_t voids, const QString& why) {
    return {EntryKind::Correction, 0, voids, why, {}};
}

EntryStamp EntryStamp::now() {
    const QDateTime local = QDateTime::currentDateTime();
    return {local.toMSecsSinceEpoch(), static_cast<std::int16_t>(local.offsetFromUtc() / 60), currentClerk()};
}

QString currentClerk() {
    const QString name = qEnvironmentVariable("USERNAME");
    if (!name.trimmed().isEmpty()) return name;
    return accountLoginName();
}

std::optional<Settlement> claimedSettlement(const RecordView& record) {
    // In the order of kClaimTexts: "Csere", "Visszavétel", "Szervizbe átvétel".
    constexpr std::array<Settlement, 3> kClaimed = {Settlement::Replaced, Settlement::Refunded, Settlement::Repaired};
    const auto claim = storedClaim(record);
    if (!claim) return std::nullopt;
    return kClaimed[*claim];
}

bool reasonRequired(Settlement settlement, const RecordView& record) {
    return settlement == Settlement::Rejected || claimedSettlement(record) != settlement;
}

std::optional<QString> entryProblem(const NewEntry& e, const EntryStamp& stamp, const RecordView& record,
                                    std::uint32_t nextSequence) {
    if (blank(stamp.clerk)) return tr("The entry names no clerk.");
    if (static_cast<std::size_t>(stamp.clerk.toUtf8().size()) > format::kMaxClerkBytes)
        return tr("The clerk's name is too long.");
    if (std::abs(stamp.offsetMinutes) > kWidestOffsetMinutes)
        return tr("The clock's offset from UTC is no time zone's.");
    for (const QString* text : {&e.first, &e.second})
        if (static_cast<std::size_t>(text->toUtf8().size()) > format::kMaxTextBytes) return tr("A text is too long.");
    const bool hasDetail = e.kind == EntryKind::CustomerTold || e.kind == EntryKind::Closed;
    if (!hasDetail && e.detail != 0) return tr("This kind of entry has no detail.");
    if (e.kind != EntryKind::Correction && e.voids != format::kNoEntry) return tr("Only a correction voids an entry.");

    switch (e.kind) {
    case EntryKind::SentToService:
        if (blank(e.first)) return tr("Name the service the product is sent to.");
        return std::nullopt;
    case EntryKind::BackFromService: return std::nullopt;
    case EntryKind::CustomerTold:
        if (e.detail < 1 || e.detail > kLastToldBy) return tr("Say how the customer was told.");
        if (blank(e.first)) return tr("Say what the customer was told.");
        return std::nullopt;
    case EntryKind::Closed:
        if (e.detail < 1 || e.detail > kLastSettlement) return tr("Say how the claim was settled.");
        if (blank(e.first) && reasonRequired(static_cast<Settlement>(e.detail), record))
            return static_cast<Settlement>(e.detail) == Settlement::Rejected
                       ? tr("A rejection needs its reason.")
                       : tr("The settlement is not what the customer claimed: give the reason.");
        return std::nullopt;
    case EntryKind::Note:
        if (blank(e.first)) return tr("The note is empty.");
        return std::nullopt;
    case EntryKind::Correction:
        if (e.voids >= nextSequence) return tr("A correction voids an earlier entry of the journal.");
        if (blank(e.first)) return tr("Say why the entry is corrected.");
        return std::nullopt;
    }
    return tr("This kind of entry does not exist.");
}

QByteArray encodeEntry(std::uint32_t sequence, std::int64_t position, const CaseDigest& digest, const EntryStamp& stamp,
                       const NewEntry& entry) {
    const std::array<QByteArray, format::kTextCount> texts = {stamp.clerk.toUtf8(), entry.first.toUtf8(),
                                                              entry.second.toUtf8()};
    std::size_t bodySize = format::kTextsOffset;
    for (const QByteArray& t : texts) bodySize += 2 + static_cast<std::size_t>(t.size());

    QByteArray frame(static_cast<qsizetype>(bodySize + format::kFrameOverhead), '\0');
    auto* f = reinterpret_cast<std::uint8_t*>(frame.data());
    format::put32(f, static_cast<std::uint32_t>(bodySize));
    std::uint8_t* b = f + format::kFrameLengthSize;
    format::put32(b + format::kSequenceOffset, sequence);
    format::put64(b + format::kPositionOffset, static_cast<std::uint64_t>(position));
    std::memcpy(b + format::kDigestOffset, digest.bytes.data(), digest.bytes.size());
    format::put64(b + format::kTimeOffset, static_cast<std::uint64_t>(stamp.utcMillis));
    format::put16(b + format::kUtcOffsetOffset, static_cast<std::uint16_t>(stamp.offsetMinutes));
    b[format::kKindOffset] = static_cast<std::uint8_t>(entry.kind);
    b[format::kDetailOffset] = entry.detail;
    format::put32(b + format::kVoidsOffset, entry.voids);
    std::size_t at = format::kTextsOffset;
    for (const QByteArray& t : texts) {
        format::put16(b + at, static_cast<std::uint16_t>(t.size()));
        std::memcpy(b + at + 2, t.constData(), static_cast<std::size_t>(t.size()));
        at += 2 + static_cast<std::size_t>(t.size());
    }
    format::put64(b + bodySize, format::check64(f, format::kFrameLengthSize + bodySize));
    format::put32(b + bodySize + format::kFrameCheckSize, static_cast<std::uint32_t>(bodySize));
    return frame;
}

std::optional<EntryView> EntryView::parse(const std::uint8_t* body, std::size_t size, std::int64_t offset) {
    if (size < format::kTextsOffset) return std::nullopt;
    EntryView v(body, size, offset);
    const std::uint8_t kind = body[format::kKindOffset];
    if (kind < 1 || kind > kLastKind) return std::nullopt;
    std::size_t at = format::kTextsOffset;
    for (Text& t : v.texts_) {
        if (at + 2 > size) return std::nullopt;
        t.size = format::get16(body + at);
        t.offset = static_cast<std::uint32_t>(at + 2);
        at += 2 + t.size;
        if (at > size) return std::nullopt;
    }
    return v;
}

std::int32_t EntryView::localDay() const {
    const std::int64_t local = utcMillis() + std::int64_t{offsetMinutes()} * 60'000;
    // Rounded down, also before 1970.
    const std::int64_t days = local >= 0 ? local / kMillisPerDay : -((-local + kMillisPerDay - 1) / kMillisPerDay);
    return static_cast<std::int32_t>(days + kUnixDayZero);
}

QString EntryView::decoded(std::size_t i) const {
    const std::string_view s = text(i);
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace tamarek::caselife
