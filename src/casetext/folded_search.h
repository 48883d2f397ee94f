// How the case board finds a case as a Hungarian clerk types it: "éva",
// "KOVÁCS", "ödön", "szucs" and "arvai" all find what they say. Letters are
// folded to their capital without the accent on both sides (é = É = e,
// ő = Ő = o, ű = u …), the text is trimmed, and it is looked for in the
// name, the address, the product and the SKU; a text that is a serial finds
// that case, and a phone number (at least three digits, written with any of
// " +-/()") finds the cases whose phone holds those digits.
//
// The desk's own searches (case_search.h) stay as they are: serial exactly,
// the name with only a to z folded.
#pragma once

#include "casetext/case_search.h"
#include "store/case_record.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tamarek {

// The capital without its accent of a Windows-1250 byte, the byte itself
// for anything that is no letter with a plain base letter.
std::uint8_t foldedByte(std::uint8_t byte);
// A text folded the same way, in Windows-1250.
QByteArray foldedText(const QString& text);

class FoldedQuery {
public:
    explicit FoldedQuery(const QString& text);
    // A blank text: every case.
    bool empty() const { return empty_; }
    bool matches(const RecordView& record) const;

    // Narrowing a search as the clerk types on: of a case this finds,
    // appendFound keeps folded the searched fields that hold the text and
    // the phone's digits when they hold the number, which is all that a
    // text that narrows this one (narrows()) can find in it. matchesFolded
    // answers as matches() does, except for the serial: serial() is that.
    void appendFound(const RecordView& record, std::vector<std::uint8_t>& into) const;
    bool matchesFolded(const std::uint8_t* folded) const;
    const std::optional<std::int32_t>& serial() const { return serial_.serial(); }
    // Every case this finds by its texts or phone is one `wider` finds
    // (what it finds by the serial may be any case).
    bool narrows(const FoldedQuery& wider) const;

private:
    bool fieldHolds(const RecordView& record, const CaseField& f) const;

    bool empty_;
    SerialQuery serial_;
    QByteArray needle_;  // folded; empty when the text has no character the case file can hold
    QByteArray digits_;  // empty unless the text is a phone number or part of one
};

}  // namespace tamarek
