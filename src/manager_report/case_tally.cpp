#include "manager_report/case_tally.h"

#include "desk/convert.h"

#include <algorithm>
#include <cmath>

namespace tamarek::manager {

CaseTally::CaseTally(std::size_t expectedCases) : customers_(expectedCases) {
    batch_.reserve(kBatch);
    spare_.reserve(kBatch);
}

CaseTally::~CaseTally() {
    if (counting_.valid()) counting_.wait();
}

void CaseTally::add(const RecordView& record) {
    const std::size_t claim = claimKind(record);
    ++claims_[claim];
    const double datum = record.datum();
    const double day = std::trunc(datum);
    if (!(day >= monthStart_ && day < nextMonthStart_)) {  // also for a value that is no number
        const std::optional<CivilDate> date = civilDate(datum);
        if (date) {
            lastMonth_ = &months_[date->year * 12 + date->month - 1];
            monthStart_ = *dayNumber(date->year, date->month, 1);
            const std::optional<int> next = date->month == 12 ? dayNumber(date->year + 1, 1, 1)
                                                              : dayNumber(date->year, date->month + 1, 1);
            nextMonthStart_ = next ? *next : monthStart_ + 31;  // December 9999 has no next month
        } else {
            lastMonth_ = nullptr;
            monthStart_ = nextMonthStart_ = 0;
        }
    }
    if (lastMonth_)
        ++(*lastMonth_)[claim];
    else
        ++undated_;
    CaseKeys& keys = batch_.emplace_back();
    keys.phone = CustomerCases::phoneKey(record.rawText(field::telsz));
    keys.mention = CaseMention{record.sorszam(), lastMonth_ ? static_cast<std::int32_t>(day) : kNoDay};
    keys.claim = static_cast<std::uint8_t>(claim);
    const std::span<const std::uint8_t> sku = record.rawText(field::sku);
    keys.sku.fill(0);
    keys.sku[0] = static_cast<std::uint8_t>(sku.size());
    std::copy(sku.begin(), sku.end(), keys.sku.begin() + 1);
    std::copy_n(record.data() + field::megn.offset, field::megn.size, keys.megn.begin());
    if (batch_.size() == kBatch) handOver();
}

void CaseTally::countBatch(const std::vector<CaseKeys>& batch, ProductCounts& products, CustomerCases& customers) {
    for (const CaseKeys& k : batch) {
        products.add(std::span<const std::uint8_t>(k.sku).subspan(1, k.sku[0]), k.megn.data(), k.claim);
        customers.add(k.phone, k.mention);
    }
}

void CaseTally::handOver() {
    if (counting_.valid()) counting_.get();  // the batch before, and any failure it met
    spare_.swap(batch_);
    batch_.clear();
    counting_ = std::async(std::launch::async, [this] { countBatch(spare_, products_, customers_); });
}

void CaseTally::settle() const {
    if (counting_.valid()) counting_.get();
    countBatch(batch_, products_, customers_);
    batch_.clear();
}

const ProductCounts& CaseTally::products() const {
    settle();
    return products_;
}

const CustomerCases& CaseTally::customers() const {
    settle();
    return customers_;
}

}  // namespace tamarek::manager
