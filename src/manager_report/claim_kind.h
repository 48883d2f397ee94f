// The claim of a case as the report counts it: one of the desk's three, or
// "other" for a record whose claim the desk would not have written (check
// lists those), so that the counts always add up to the total.
#pragma once

#include "store/case_record.h"

#include <QString>

#include <array>
#include <cstdint>

namespace tamarek::manager {

// The desk's claims keep their index in kClaimTexts; kOtherClaim follows.
inline constexpr std::size_t kDeskClaims = kClaimTexts.size();
inline constexpr std::size_t kOtherClaim = kDeskClaims;
inline constexpr std::size_t kClaimKinds = kDeskClaims + 1;

using ClaimCounts = std::array<std::int64_t, kClaimKinds>;

// Compares the stored bytes, so a million records cost no text decoding.
std::size_t claimKind(const RecordView& record);

// The claim as the report names it: the desk's own text, or "Egyéb".
QString claimLabel(std::size_t kind);

inline std::int64_t total(const ClaimCounts& counts) {
    std::int64_t sum = 0;
    for (std::int64_t c : counts) sum += c;
    return sum;
}

inline void addCounts(ClaimCounts& into, const ClaimCounts& counts) {
    for (std::size_t c = 0; c < kClaimKinds; ++c) into[c] += counts[c];
}

}  // namespace tamarek::manager
