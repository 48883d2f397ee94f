#include "casetext/case_search.h"

#include <algorithm>
#include <cstring>

namespace tamarek {
namespace {

inline std::uint8_t foldAscii(std::uint8_t b) { return (b >= 'a' && b <= 'z') ? static_cast<std::uint8_t>(b - 32) : b; }

}  // namespace

SerialQuery::SerialQuery(const QString& text) {
    // Only a text that some serial number is written as can match; find it
    // once here instead of writing every record's serial out while scanning.
    bool ok = false;
    const qlonglong v = text.toLongLong(&ok, 10);
    if (ok && v >= INT32_MIN && v <= INT32_MAX && QString::number(v) == text) serial_ = static_cast<std::int32_t>(v);
}

NameQuery::NameQuery(const QString& text) {
    // A character the code page cannot hold never occurs in a stored name.
    const std::optional<QByteArray> encoded = encodeExactly(text);
    if (!encoded) return;
    needle_ = *encoded;
    for (char& c : needle_) c = static_cast<char>(foldAscii(static_cast<std::uint8_t>(c)));
}

bool NameQuery::matches(const RecordView& record) const {
    if (needle_.isEmpty()) return false;
    const auto name = record.rawText(field::name);
    const auto n = static_cast<std::size_t>(needle_.size());
    if (name.size() < n) return false;
    std::uint8_t folded[field::name.size];
    std::transform(name.begin(), name.end(), folded, foldAscii);
    const auto* nd = reinterpret_cast<const std::uint8_t*>(needle_.constData());
    return std::search(folded, folded + name.size(), nd, nd + n) != folded + name.size();
}

}  // namespace tamarek
