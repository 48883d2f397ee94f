#include "manager_report/case_tally.h"

#include "casetext/convert.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tamarek::manager {

CaseTally::CaseTally(std::size_t expectedCases) : customers_(expectedCases) { own_.keys_.reserve(kBatch); }

CaseTally::~CaseTally() { endCounting(); }

void CaseTally::Part::add(const RecordView& record) {
    const std::size_t claim = claimKind(record);
    ++claims_[claim];
    const double datum = record.datum();
    const double day = std::trunc(datum);
    if (!(day >= monthStart_ && day < nextMonthStart_)) {  // also for a value that is no number
        const std::optional<CivilDate> date = civilDate(datum);
        if (date) {
            const MonthIndex month = monthIndex(date->year, date->month);
            lastMonth_ = &months_[month];
            monthStart_ = *dayNumber(date->year, date->month, 1);
            const std::optional<int> next = dayNumber(yearOf(month + 1), monthOf(month + 1), 1);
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
    CaseKeys& keys = keys_.emplace_back();
    keys.phone = CustomerCases::phoneKey(record.rawText(field::telsz));
    keys.mention = CaseMention{record.sorszam(), lastMonth_ ? static_cast<std::int32_t>(day) : kNoDay};
    keys.claim = static_cast<std::uint8_t>(claim);
    keys.product = ProductCounts::keyOf(record);
    std::copy_n(record.data() + field::megn.offset, field::megn.size, keys.megn.begin());
}

void CaseTally::Part::clear() {
    claims_ = {};
    months_.clear();
    undated_ = 0;
    keys_.clear();
    lastMonth_ = nullptr;
    monthStart_ = nextMonthStart_ = 0;
}

void CaseTally::add(const RecordView& record) {
    own_.add(record);
    if (own_.keys_.size() == kBatch) handOver(own_.keys_);
}

void CaseTally::add(Part& part) {
    if (!own_.keys_.empty()) handOver(own_.keys_);  // the cases added one by one come first
    addCounts(own_.claims_, part.claims_);
    for (const auto& [month, counts] : part.months_) addCounts(own_.months_[month], counts);
    own_.undated_ += part.undated_;
    handOver(part.keys_);
    part.clear();
}

void CaseTally::countBatch(const std::vector<CaseKeys>& batch, std::size_t counter, ProductCounts& products,
                           CustomerCases& customers) {
    if (counter == 0)
        for (const CaseKeys& k : batch) products.add(k.product, k.megn.data(), k.claim);
    else
        for (const CaseKeys& k : batch) customers.addToShard(counter - 1, k.phone, k.mention);
}

void CaseTally::handOver(std::vector<CaseKeys>& keys) {
    if (keys.empty()) return;
    if (!counters_[0].joinable()) {
        handedOver_ = 0;
        for (std::atomic<std::uint64_t>& counted : counted_) counted = 0;
        try {
            for (std::size_t i = 0; i < kCounters; ++i) counters_[i] = std::thread([this, i] { countHandedOver(i); });
        } catch (...) {
            endCounting();  // no thread to be had: those started end, and the keys stay with the caller
            throw;
        }
    }
    const std::uint64_t n = handedOver_.load();
    for (std::atomic<std::uint64_t>& counted : counted_)
        for (std::uint64_t c = counted.load(); n - c == kRing; c = counted.load()) counted.wait(c);
    ring_[n % kRing].swap(keys);  // every counter is done with the batch it held
    keys.clear();
    handedOver_.store(n + 1);
    handedOver_.notify_all();
}

void CaseTally::countHandedOver(std::size_t i) {
    for (std::uint64_t c = 0;; ++c) {
        for (std::uint64_t n = handedOver_.load(); (n & ~kLastHandedOver) == c; n = handedOver_.load()) {
            if (n & kLastHandedOver) return;
            handedOver_.wait(n);
        }
        // A failure (the tables' memory) is kept for the answers; the
        // batches after it are still taken, so the scan is never held up.
        if (!countingFailure_[i]) {
            try {
                countBatch(ring_[c % kRing], i, products_, customers_);
            } catch (...) {
                countingFailure_[i] = std::current_exception();
            }
        }
        counted_[i].store(c + 1);
        counted_[i].notify_one();
    }
}

void CaseTally::endCounting() const {
    if (!counters_[0].joinable()) return;
    handedOver_.fetch_or(kLastHandedOver);
    handedOver_.notify_all();
    for (std::thread& t : counters_)
        if (t.joinable()) t.join();
}

void CaseTally::settle() const {
    endCounting();
    for (std::exception_ptr& failure : countingFailure_)
        if (failure) std::rethrow_exception(std::exchange(failure, nullptr));
    for (std::size_t i = 0; i < kCounters; ++i) countBatch(own_.keys_, i, products_, customers_);
    own_.keys_.clear();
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
