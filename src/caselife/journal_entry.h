// One step in a case's life as the journal keeps it: what happened (the
// kind and its texts), to which case (its position in the case file and the
// digest of its bytes), when (UTC, with the clerk's offset) and by whom.
// An entry is never changed; a later correction voids it.
#pragma once

#include "caselife/case_digest.h"
#include "caselife/journal_format.h"
#include "store/case_record.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <climits>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tamarek::caselife {

// The numbers are the file's: a kind keeps its number for good.
enum class EntryKind : std::uint8_t {
    SentToService = 1,    // first text: the service's name (needed); second: its reference number
    BackFromService = 2,  // first text: a note, which may be empty
    CustomerTold = 3,     // detail: how (ToldBy); first text: what the customer was told (needed)
    Closed = 4,           // detail: the settlement; first text: the reason (see reasonRequired)
    Note = 5,             // first text: the note (needed)
    Correction = 6,       // voids: the entry it voids; first text: why (needed)
};
inline constexpr std::uint8_t kLastKind = 6;

enum class ToldBy : std::uint8_t { Phone = 1, Sms = 2, Email = 3, Letter = 4, InPerson = 5 };
inline constexpr std::uint8_t kLastToldBy = 5;

enum class Settlement : std::uint8_t { Repaired = 1, Replaced = 2, PriceReduced = 3, Refunded = 4, Rejected = 5 };
inline constexpr std::uint8_t kLastSettlement = 5;

// The day of an entry whose time is none a writer puts down.
inline constexpr std::int32_t kNoEntryDay = INT32_MIN;

// What a clerk or a script adds to a case; the writer gives it its number,
// case digest and frame.
struct NewEntry {
    EntryKind kind = EntryKind::Note;
    std::uint8_t detail = 0;  // ToldBy or Settlement, for the kinds that have one
    std::uint32_t voids = format::kNoEntry;
    QString first;
    QString second;

    static NewEntry sentToService(const QString& service, const QString& reference);
    static NewEntry backFromService(const QString& note = {});
    static NewEntry customerTold(ToldBy how, const QString& what);
    static NewEntry closed(Settlement settlement, const QString& reason = {});
    static NewEntry note(const QString& text);
    static NewEntry correction(std::uint32_t voids, const QString& why);
};

// When and by whom an entry was written.
struct EntryStamp {
    std::int64_t utcMillis = 0;      // since 1970-01-01 00:00 UTC
    std::int16_t offsetMinutes = 0;  // the clerk's clock: minutes east of UTC at that moment
    QString clerk;

    // Now, on this machine's clock and time zone, by currentClerk().
    static EntryStamp now();
};

// The clerk an entry is by: USERNAME, the name the desk greets, or else the
// name the account logs in with.
QString currentClerk();

// The settlement the customer's claim asks for ("Csere" a replacement,
// "Visszavétel" a refund, "Szervizbe átvétel" a repair); nothing for a claim
// the desk does not write.
std::optional<Settlement> claimedSettlement(const RecordView& record);
// A settlement needs its reason written down when it is a rejection, or is
// not what the customer claimed (the record of the claim must say why).
bool reasonRequired(Settlement settlement, const RecordView& record);

// Why an entry cannot be added; each front end words it for its users.
enum class EntryProblem : std::uint8_t {
    NoClerk,                // the stamp names no clerk
    ClerkTooLong,           // more than kMaxClerkBytes
    NoTimeZone,             // the clock's offset from UTC is no time zone's
    TimeOutOfRange,         // the clock is outside the years 1 to 9999
    TextTooLong,            // a text of more than kMaxTextBytes
    DetailNotTaken,         // a detail on a kind that has none
    VoidsNotTaken,          // `voids` on an entry that is no correction
    NoKind,                 // a kind there is not
    NoService,              // sent to a service: the service's name is needed
    NoToldBy,               // customer told: how
    NoToldWhat,             // customer told: what
    NoSettlement,           // closed: how it was settled
    RejectionNeedsReason,   // closed as rejected without a reason
    SettlementNeedsReason,  // closed otherwise than claimed, without a reason
    EmptyNote,              // a note without text
    CorrectionNeedsWhy,     // a correction without its reason
    // The step rules (stepProblem, case_life.h).
    CaseClosed,        // the case is closed: only a note, or a correction (which may void the close)
    AlreadyAtService,  // sent to a service while it is at one
    NotAtService,      // back from the service while it is at none
    VoidsNoEntry,      // a correction of no earlier entry of this case
    VoidsCorrection,   // a correction of a correction
    VoidsVoided,       // a correction of an entry already voided
};

// Why the entry cannot be added to the case, by its own fields; nothing when
// it can (the step rules, which need the case's life, are stepProblem's).
// `nextSequence` is the number it would get, which a correction must void an
// entry before.
std::optional<EntryProblem> entryProblem(const NewEntry& entry, const EntryStamp& stamp, const RecordView& record,
                                         std::uint32_t nextSequence);

// The frame of an entry as the writer puts it down (docs/case-life.md).
QByteArray encodeEntry(std::uint32_t sequence, std::int64_t position, const CaseDigest& digest, const EntryStamp& stamp,
                       const NewEntry& entry);

// An entry read back: a view of its body's bytes, which must outlive it (a
// reader's block, for the length of one visit). Never reads outside the body.
class EntryView {
public:
    // The view of a checked frame's body; nothing when its texts do not fit
    // in it. `offset` is where its frame starts in the journal.
    static std::optional<EntryView> parse(const std::uint8_t* body, std::size_t size, std::int64_t offset = -1);

    std::int64_t offset() const { return offset_; }
    // Whether its values are ones a writer puts down: a kind there is, the
    // detail and `voids` the kind takes, a time within the years 1 to 9999
    // and an offset that is a time zone's. An entry whose values do not hold
    // is never applied.
    bool valuesHold() const;

    std::uint32_t sequence() const { return format::get32(body_ + format::kSequenceOffset); }
    std::int64_t casePosition() const {
        return static_cast<std::int64_t>(format::get64(body_ + format::kPositionOffset));
    }
    CaseDigest caseDigest() const { return CaseDigest::at(body_ + format::kDigestOffset); }
    std::int64_t utcMillis() const { return static_cast<std::int64_t>(format::get64(body_ + format::kTimeOffset)); }
    std::int16_t offsetMinutes() const {
        return static_cast<std::int16_t>(format::get16(body_ + format::kUtcOffsetOffset));
    }
    // The day it was written on the clerk's clock, as the case file counts
    // days (from 30 December 1899); kNoEntryDay when its values do not hold.
    std::int32_t localDay() const;
    EntryKind kind() const { return static_cast<EntryKind>(body_[format::kKindOffset]); }
    std::uint8_t detail() const { return body_[format::kDetailOffset]; }
    ToldBy toldBy() const { return static_cast<ToldBy>(detail()); }
    Settlement settlement() const { return static_cast<Settlement>(detail()); }
    std::uint32_t voids() const { return format::get32(body_ + format::kVoidsOffset); }

    // The texts as stored (UTF-8) and as text.
    std::string_view clerkUtf8() const { return text(0); }
    std::string_view firstUtf8() const { return text(1); }
    std::string_view secondUtf8() const { return text(2); }
    QString clerk() const { return decoded(0); }
    QString first() const { return decoded(1); }
    QString second() const { return decoded(2); }

    const std::uint8_t* body() const { return body_; }
    std::size_t bodySize() const { return size_; }

private:
    EntryView(const std::uint8_t* body, std::size_t size, std::int64_t offset)
        : body_(body), size_(size), offset_(offset) {}
    std::string_view text(std::size_t i) const {
        return {reinterpret_cast<const char*>(body_ + texts_[i].offset), texts_[i].size};
    }
    QString decoded(std::size_t i) const;

    struct Text {
        std::uint32_t offset = 0;
        std::uint16_t size = 0;
    };
    const std::uint8_t* body_;
    std::size_t size_;
    std::int64_t offset_;
    std::array<Text, format::kTextCount> texts_{};
};

}  // namespace tamarek::caselife
