#include "manager_report/product_counts.h"

#include <algorithm>

namespace tamarek::manager {
namespace {

std::span<const std::uint8_t> trimBlanks(std::span<const std::uint8_t> text) {
    while (!text.empty() && text.front() == ' ') text = text.subspan(1);
    while (!text.empty() && text.back() == ' ') text = text.first(text.size() - 1);
    return text;
}

QString decoded(const std::string& stored) {
    return decodeText({reinterpret_cast<const std::uint8_t*>(stored.data()), stored.size()});
}

}  // namespace

void ProductCounts::add(const RecordView& record, std::size_t claim) {
    const std::span<const std::uint8_t> sku = trimBlanks(record.rawText(field::sku));
    if (sku.empty()) return;
    const std::string_view key(reinterpret_cast<const char*>(sku.data()), sku.size());
    auto it = products_.find(key);
    if (it == products_.end()) {
        if (products_.size() == kMaxProducts) {
            ++untracked_;
            return;
        }
        it = products_.emplace(std::string(key), Product{}).first;
    }
    ++it->second.claims[claim];
    const std::span<const std::uint8_t> designation = record.rawText(field::megn);
    if (!designation.empty()) it->second.designation.assign(designation.begin(), designation.end());
}

std::vector<ProductCount> ProductCounts::top(std::size_t limit) const {
    using Entry = std::pair<const std::string, Product>;
    std::vector<const Entry*> all;
    all.reserve(products_.size());
    for (const Entry& e : products_) all.push_back(&e);
    const std::size_t n = std::min(limit, all.size());
    // std::string compares its bytes as unsigned, so ties sort by the stored
    // SKU byte for byte.
    std::partial_sort(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n), all.end(),
                      [](const Entry* a, const Entry* b) {
                          const std::int64_t ca = total(a->second.claims), cb = total(b->second.claims);
                          if (ca != cb) return ca > cb;
                          return a->first < b->first;
                      });
    std::vector<ProductCount> top;
    for (std::size_t i = 0; i < n; ++i)
        top.push_back({decoded(all[i]->first), decoded(all[i]->second.designation), all[i]->second.claims});
    return top;
}

}  // namespace tamarek::manager
