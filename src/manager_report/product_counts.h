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
#include "manager_report/flat_table.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace tamarek::manager {

struct ProductCount {
    QString sku;
    QString designation;
    ClaimCounts claims{};
};

class ProductCounts {
    // As stored: a length byte, then the bytes, zero-padded.
    using SkuBytes = std::array<std::uint8_t, field::sku.size>;

public:
    static constexpr std::size_t kMaxProducts = 50000;

    // A SKU as the table looks it up, worked out from the field's text on
    // whichever thread reads the case: blanks dropped, and its hash.
    struct Key {
        SkuBytes sku;
        std::uint64_t hash;
        bool none() const { return sku[0] == 0; }  // no SKU: no product
    };
    static Key keyOf(std::span<const std::uint8_t> skuText);
    static Key keyOf(const RecordView& record);  // the same, of the record's SKU

    void add(const RecordView& record, std::size_t claim);
    // The same from the fields themselves: the SKU's key, and the
    // designation's field as stored (its length byte first).
    void add(const Key& key, const std::uint8_t* storedDesignation, std::size_t claim);

    std::size_t products() const { return table_.size(); }
    std::int64_t untrackedCases() const { return untracked_; }
    // The `limit` products with the most cases; ties by SKU.
    std::vector<ProductCount> top(std::size_t limit) const;

private:
    // As stored, like the SKU.
    using DesignationBytes = std::array<std::uint8_t, field::megn.size + 1>;  // + 1 rounds the slot to 64 bytes
    struct Slot {
        SkuBytes sku;
        DesignationBytes designation;
        std::array<std::uint32_t, kClaimKinds> claims;
        bool empty() const { return sku[0] == 0; }
        std::uint64_t hash() const { return hashOf(sku); }
    };
    static std::uint64_t hashOf(const SkuBytes& sku);

    FlatTable<Slot> table_;
    std::int64_t untracked_ = 0;
};

}  // namespace tamarek::manager
