// The look of the manager's report, shared by the page and its chart: one
// typeface and one colour per claim, so the chart's legend, the product
// table's bars and the totals match.
#pragma once

#include "manager_report/claim_kind.h"

#include <QColor>
#include <QFont>

#include <cmath>

namespace tamarek::manager {

inline QColor claimColor(std::size_t kind) {
    static const std::array<QColor, kClaimKinds> colors = {
        QColor(0x2f, 0x6d, 0xb0),  // Csere
        QColor(0xe0, 0x86, 0x2b),  // Visszavétel
        QColor(0x4a, 0x9a, 0x4e),  // Szervizbe átvétel
        QColor(0x9a, 0x9a, 0x9a),  // anything else
    };
    return colors.at(kind);
}

inline const QColor kInk(0x22, 0x22, 0x22);
inline const QColor kMutedInk(0x66, 0x66, 0x66);
inline const QColor kRule(0xbb, 0xbb, 0xbb);
inline const QColor kBand(0xf1, 0xf3, 0xf6);

// DejaVu Sans at `points`, sized in the pixels of the surface it is laid out
// on (`pixelsPerPoint` of them to a point), so text breaks the same way on
// screen, in the PDF and in the PNG.
inline QFont reportFont(double points, double pixelsPerPoint, bool bold = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(static_cast<int>(std::lround(points * pixelsPerPoint)));
    font.setBold(bold);
    return font;
}

}  // namespace tamarek::manager
