#include "caselife/journal_entry.h"

#include "caselife/account_name.h"

#include <QDateTime>

#include <cstdlib>
#include <cstring>

namespace tamarek::caselife {
namespace {

// Days from 30 December 1899 to 1 January 1970.
constexpr std::int64_t kUnixDayZero = 25569;
constexpr std::int64_t kMillisPerDay = 86'400'000;
// Time zones lie within 14 hours of UTC; a wider offset is a clock's slip.
constexpr int kWidestOffsetMinutes = 16 * 60;
// An entry's time lies within the years 1 to 9999, as the case file's days do.
constexpr std::int64_t kFirstMillis = -62'135'596'800'000;  // 0001-01-01 00:00 UTC
constexpr std::int64_t kLastMillis = 253'402'300'799'999;   // 9999-12-31 23:59:59.999 UTC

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

std::optional<EntryProblem> entryProblem(const NewEntry& e, const EntryStamp& stamp, const RecordView& record,
                                         std::uint32_t nextSequence) {
    using P = EntryProblem;
    if (blank(stamp.clerk)) return P::NoClerk;
    if (static_cast<std::size_t>(stamp.clerk.toUtf8().size()) > format::kMaxClerkBytes) return P::ClerkTooLong;
    if (std::abs(stamp.offsetMinutes) > kWidestOffsetMinutes) return P::NoTimeZone;
    if (stamp.utcMillis < kFirstMillis || stamp.utcMillis > kLastMillis) return P::TimeOutOfRange;
    for (const QString* text : {&e.first, &e.second})
        if (static_cast<std::size_t>(text->toUtf8().size()) > format::kMaxTextBytes) return P::TextTooLong;
    const bool hasDetail = e.kind == EntryKind::CustomerTold || e.kind == EntryKind::Closed;
    if (!hasDetail && e.detail != 0) return P::DetailNotTaken;
    if (e.kind != EntryKind::Correction && e.voids != format::kNoEntry) return P::VoidsNotTaken;

    switch (e.kind) {
    case EntryKind::SentToService:
        if (blank(e.first)) return P::NoService;
        return std::nullopt;
    case EntryKind::BackFromService: return std::nullopt;
    case EntryKind::CustomerTold:
        if (e.detail < 1 || e.detail > kLastToldBy) return P::NoToldBy;
        if (blank(e.first)) return P::NoToldWhat;
        return std::nullopt;
    case EntryKind::Closed:
        if (e.detail < 1 || e.detail > kLastSettlement) return P::NoSettlement;
        if (blank(e.first) && reasonRequired(static_cast<Settlement>(e.detail), record))
            return static_cast<Settlement>(e.detail) == Settlement::Rejected ? P::RejectionNeedsReason
                                                                             : P::SettlementNeedsReason;
        return std::nullopt;
    case EntryKind::Note:
        if (blank(e.first)) return P::EmptyNote;
        return std::nullopt;
    case EntryKind::Correction:
        if (e.voids == format::kNoEntry || e.voids >= nextSequence) return P::VoidsNoEntry;
        if (blank(e.first)) return P::CorrectionNeedsWhy;
        return std::nullopt;
    }
    return P::NoKind;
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

bool EntryView::valuesHold() const {
    const std::uint8_t k = body_[format::kKindOffset];
    if (k < 1 || k > kLastKind) return false;
    const auto entryKind = static_cast<EntryKind>(k);
    const std::uint8_t d = detail();
    switch (entryKind) {
    case EntryKind::CustomerTold:
        if (d < 1 || d > kLastToldBy) return false;
        break;
    case EntryKind::Closed:
        if (d < 1 || d > kLastSettlement) return false;
        break;
    default:
        if (d != 0) return false;
    }
    if ((entryKind == EntryKind::Correction) == (voids() == format::kNoEntry)) return false;
    if (std::abs(int{offsetMinutes()}) > kWidestOffsetMinutes) return false;
    return utcMillis() >= kFirstMillis && utcMillis() <= kLastMillis;
}

std::int32_t EntryView::localDay() const {
    // Out of range, the sums below would overflow.
    if (utcMillis() < kFirstMillis || utcMillis() > kLastMillis ||
        std::abs(int{offsetMinutes()}) > kWidestOffsetMinutes)
        return kNoEntryDay;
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
