#include "board/board_text.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

namespace tamarek::board {

using caselife::CaseState;
using caselife::EntryKind;
using caselife::Settlement;
using caselife::ToldBy;

QString stateText(const caselife::CaseLife& life) {
    if (life.state != CaseState::Closed) return stateText(life.state);
    return stateText(life.state) + QStringLiteral(" – ") + settlementText(life.closedAs()).toLower();
}

QString settlementText(Settlement settlement) {
    switch (settlement) {
    case Settlement::Repaired: return QStringLiteral("Kijavítva");
    case Settlement::Replaced: return QStringLiteral("Kicserélve");
    case Settlement::PriceReduced: return QStringLiteral("Árleszállítás");
    case Settlement::Refunded: return QStringLiteral("Vételár visszafizetve");
    case Settlement::Rejected: return QStringLiteral("Elutasítva");
    }
    return QStringLiteral("?");
}

QString toldByText(ToldBy how) {
    switch (how) {
    case ToldBy::Phone: return QStringLiteral("telefonon");
    case ToldBy::Sms: return QStringLiteral("SMS-ben");
    case ToldBy::Email: return QStringLiteral("e-mailben");
    case ToldBy::Letter: return QStringLiteral("levélben");
    case ToldBy::InPerson: return QStringLiteral("személyesen");
    }
    return QStringLiteral("?");
}

QString kindText(EntryKind kind) {
    switch (kind) {
    case EntryKind::SentToService: return QStringLiteral("Szervizbe küldve");
    case EntryKind::BackFromService: return QStringLiteral("Visszajött a szervizből");
    case EntryKind::CustomerTold: return QStringLiteral("Ügyfél értesítve");
    case EntryKind::Closed: return QStringLiteral("Lezárva");
    case EntryKind::Note: return QStringLiteral("Megjegyzés");
    case EntryKind::Correction: return QStringLiteral("Helyesbítés");
    }
    return QStringLiteral("?");
}

QString dayText(std::int32_t day) {
    if (day == caselife::kNoDay) return {};
    return QDate(1899, 12, 30).addDays(day).toString(QStringLiteral("yyyy.MM.dd."));
}

QString momentText(std::int64_t utcMillis, std::int16_t offsetMinutes) {
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(utcMillis, QTimeZone(offsetMinutes * 60));
    return at.toString(QStringLiteral("yyyy.MM.dd. HH:mm"));
}

QString urgencyWord(caselife::Urgency urgency) {
    switch (urgency) {
    case caselife::Urgency::Overdue: return QStringLiteral("LEJÁRT");
    case caselife::Urgency::DueToday: return QStringLiteral("MA ESEDÉKES");
    case caselife::Urgency::Within: return {};
    }
    return {};
}

}  // namespace tamarek::board
