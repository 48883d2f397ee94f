// The digest that ties a journal entry to the case it is about: XXH3, 128
// bits, over the case's 488 bytes. A file restored from a backup or replaced
// by another leaves other bytes at a position; an entry whose digest differs
// from the case now there is about another case and is never applied to it.
//
// XXH3 rather than SHA-256: the digest guards against files swapped by
// accident, not against forgery (whoever can write the journal can write any
// digest), and a status over a million cases has to digest every one of
// them. XXH3 does a million records in a twentieth of the time SHA-256 takes
// (docs/case-life.md, "Speed").
#pragma once

#include "store/case_record.h"

#include <QString>

#include <array>
#include <cstdint>

namespace tamarek::caselife {

struct CaseDigest {
    // The 128 bits as stored: the low 64 bits, then the high, each little-endian.
    std::array<std::uint8_t, 16> bytes{};

    bool operator==(const CaseDigest&) const = default;
    QString hex() const;
    static CaseDigest at(const std::uint8_t* stored);
};

CaseDigest digestOf(const RecordView& record);

}  // namespace tamarek::caselife
