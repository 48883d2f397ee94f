// Cases per product, grouped by SKU: how many, with which claims, and under
// which designation. The designation is the one of the product's latest case
// in file order (the desk's newest spelling of it), not the most frequent:
// keeping one costs no more than a copy of the field.
//
// A SKU is compared as stored, with blanks at either end dropped; a case
// with no SKU is no product. A shop's catalogue is far smaller than
// kMaxProducts; past it, the cases of SKUs not yet seen are only counted
// (untrackedCases()), so memory stays bounded whatever the file holds.
#pragma once

#include "manager_report/claim_kind.h"

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tamarek::manager {

struct ProductCount {
    QString sku;
    QString designation;
    ClaimCounts claims{};
};

class ProductCounts {
public:
    static constexpr std::size_t kMaxProducts = 50000;

    void add(const RecordView& record, std::size_t claim);

    std::size_t products() const { return products_.size(); }
    std::int64_t untrackedCases() const { return untracked_; }
    // The `limit` products with the most cases; ties by SKU.
    std::vector<ProductCount> top(std::size_t limit) const;

private:
    // The texts as stored (Windows-1250), decoded only for the products
    // shown: a million cases cost no text decoding.
    struct Product {
        std::string designation;
        ClaimCounts claims{};
    };
    // By the stored SKU, blanks dropped; at most 15 bytes, which a
    // std::string holds without allocating. Looked up by a string_view of
    // the record's bytes, so a case whose product is known makes no string.
    struct SkuHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view sku) const { return std::hash<std::string_view>{}(sku); }
    };
    std::unordered_map<std::string, Product, SkuHash, std::equal_to<>> products_;
    std::int64_t untracked_ = 0;
};

}  // namespace tamarek::manager
