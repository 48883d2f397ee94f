#include "manager_report/case_tally.h"

#include "casetext/convert.h"
#include "casetext/purchase_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tamarek::manager {

CaseTally::CaseTally(std::size_t expectedCases) : customers_(expectedCases) {}

std::optional<std::int64_t> CaseTally::price(const RecordView& record) {
    // The price field as stored, its length byte and all 15 places: two
    // loads. The places after the text may hold anything (a desk's
    // leftovers); that only costs a reading more.
    static_assert(field::ar.size == 16);
    std::uint64_t a = 0, b = 0;
    std::memcpy(&a, record.data() + field::ar.offset, 8);
    std::memcpy(&b, record.data() + field::ar.offset + 8, 8);
    PriceReading& place = prices_[((a ^ (b * 0x9E3779B97F4A7C15u)) * 0x9E3779B97F4A7C15u) >> 56];
    if (!place.read || place.stored[0] != a || place.stored[1] != b) place = {{a, b}, true, readPrice(record)};
    return place.price;
}

void CaseTally::add(const RecordView& record) {
    const std::size_t claim = claimKind(record);
    ++claims_[claim];
    // A price is at most a million million forints, so a sum of any file's
    // cases stays within 64 bits.
    if (const std::optional<std::int64_t> read = price(record))
        values_[claim] += *read;
    else
        ++unknownPrices_;
    const double datum = record.datum();
    // The desk's dates count whole days towards zero, as civilDate() does.
    const double day = std::trunc(datum);
    if (!lastMonth_ || day != runDay_) {  // also for a value that is no number
        const std::optional<CivilDate> date = civilDate(datum);
        lastMonth_ = date ? &months_[monthIndex(date->year, date->month)] : nullptr;
        runDay_ = day;
        if (date) {
            const auto whole = static_cast<std::int32_t>(day);
            if (!firstDay_ || whole < *firstDay_) firstDay_ = whole;
            if (!lastDay_ || whole > *lastDay_) lastDay_ = whole;
        }
    }
    if (lastMonth_)
        ++(*lastMonth_)[claim];
    else
        ++undated_;
    products_.add(record, claim);
    customers_.add(PhoneKey::of(record.rawText(field::telsz)),
                   CaseMention{record.sorszam(), lastMonth_ ? static_cast<std::int32_t>(day) : kNoDay},
                   record.data() + field::name.offset);
}

}  // namespace tamarek::manager
