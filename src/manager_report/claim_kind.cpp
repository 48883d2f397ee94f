#include "manager_report/claim_kind.h"

namespace tamarek::manager {

std::size_t claimKind(const RecordView& record) { return storedClaim(record).value_or(kOtherClaim); }

QString claimLabel(std::size_t kind) {
    return kind < kDeskClaims ? QString::fromUtf16(kClaimTexts[kind]) : QStringLiteral("Egyéb");
}

}  // namespace tamarek::manager
