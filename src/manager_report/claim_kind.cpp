#include "manager_report/claim_kind.h"

#include <QByteArray>

#include <cstring>

namespace tamarek::manager {

std::size_t claimKind(const RecordView& record) {
    static const std::array<QByteArray, kDeskClaims> stored = [] {
        std::array<QByteArray, kDeskClaims> bytes;
        for (std::size_t i = 0; i < kDeskClaims; ++i)
            bytes[i] = *encodeExactly(QString::fromUtf16(kClaimTexts[i]));
        return bytes;
    }();
    // The three claims differ in length, so the length byte picks the one
    // claim the text can be.
    const std::span<const std::uint8_t> text = record.rawText(field::fogyigeny);
    for (std::size_t i = 0; i < kDeskClaims; ++i) {
        const QByteArray& claim = stored[i];
        if (static_cast<qsizetype>(text.size()) == claim.size())
            return std::memcmp(text.data(), claim.constData(), text.size()) == 0 ? i : kOtherClaim;
    }
    return kOtherClaim;
}

QString claimLabel(std::size_t kind) {
    return kind < kDeskClaims ? QString::fromUtf16(kClaimTexts[kind]) : QStringLiteral("Egyéb");
}

}  // namespace tamarek::manager
