#include "board/board_text.h"

#include "store/translation.h"

#include <QStringList>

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

bool useHungarianLibraryTexts() { return useTranslation(QStringLiteral(":/i18n"), QStringLiteral("tamarek-cases_hu")); }

QString problemText(caselife::EntryProblem problem) {
    using P = caselife::EntryProblem;
    switch (problem) {
    case P::NoClerk: return QStringLiteral("A bejegyzésből hiányzik az ügyintéző neve.");
    case P::ClerkTooLong: return QStringLiteral("Az ügyintéző neve túl hosszú.");
    case P::NoTimeZone: return QStringLiteral("A gép órájának eltérése az egyezményes időtől egyik időzónáé sem.");
    case P::TimeOutOfRange: return QStringLiteral("A gép órája az 1. és a 9999. éven kívülre van állítva.");
    case P::TextTooLong: return QStringLiteral("A szöveg túl hosszú.");
    case P::DetailNotTaken: return QStringLiteral("Ennek a bejegyzésnek nincs részlete.");
    case P::VoidsNotTaken: return QStringLiteral("Bejegyzést csak helyesbítés vonhat vissza.");
    case P::NoKind: return QStringLiteral("Ilyen bejegyzés nincs.");
    case P::NoService: return QStringLiteral("Adja meg a szerviz nevét.");
    case P::NoToldBy: return QStringLiteral("Adja meg, hogyan értesítette az ügyfelet.");
    case P::NoToldWhat: return QStringLiteral("Írja le, mit közölt az ügyféllel.");
    case P::NoSettlement: return QStringLiteral("Adja meg, hogyan rendeződött az ügy.");
    case P::RejectionNeedsReason: return QStringLiteral("Az elutasításhoz indoklás kell.");
    case P::SettlementNeedsReason:
        return QStringLiteral("A rendezés eltér attól, amit az ügyfél kért: adja meg az indoklást.");
    case P::EmptyNote: return QStringLiteral("A megjegyzés üres.");
    case P::CorrectionNeedsWhy: return QStringLiteral("Írja le, miért hibás a bejegyzés.");
    case P::CaseClosed:
        return QStringLiteral("Az ügy le van zárva. A lezárást a bejegyzés helyesbítésével lehet visszavonni.");
    case P::AlreadyAtService: return QStringLiteral("A termék már a szervizben van.");
    case P::NotAtService: return QStringLiteral("A termék nincs a szervizben.");
    case P::VoidsNoEntry: return QStringLiteral("Az ügynek nincs ilyen helyesbíthető bejegyzése.");
    case P::VoidsCorrection: return QStringLiteral("Helyesbítést nem lehet helyesbíteni; rögzítse újra a lépést.");
    case P::VoidsVoided: return QStringLiteral("Ezt a bejegyzést már helyesbítették.");
    }
    return {};
}

}  // namespace tamarek::board
