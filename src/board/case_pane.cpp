#include "board/case_pane.h"

#include "board/board_text.h"
#include "board/case_table.h"
#include "board/settlement_record.h"
#include "board/step_dialog.h"
#include "casetext/convert.h"
#include "store/errors.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tamarek::board {

using caselife::CaseState;
using caselife::EntryKind;

namespace {

// The receipt's fields, in its order and with its labels.
struct ShownField {
    CaseField field;
    const char16_t* label;
};
constexpr std::array<ShownField, 11> kShownFields = {{
    {field::sorszam, u"Ügyszám:"},
    {field::datum, u"Átvétel dátuma:"},
    {field::name, u"Név:"},
    {field::cim, u"Cím:"},
    {field::telsz, u"Telefonszám:"},
    {field::megn, u"Megnevezés:"},
    {field::sku, u"Cikkszám (SKU):"},
    {field::ar, u"Vételár:"},
    {field::vasarlasido, u"Vásárlás ideje:"},
    {field::fogyigeny, u"Fogyasztói igény:"},
    {field::hiba, u"Hiba leírása:"},
}};
static_assert(coversEveryField(std::array<CaseField, 11>{
    kShownFields[0].field, kShownFields[1].field, kShownFields[2].field, kShownFields[3].field, kShownFields[4].field,
    kShownFields[5].field, kShownFields[6].field, kShownFields[7].field, kShownFields[8].field, kShownFields[9].field,
    kShownFields[10].field}));

QString buttonText(EntryKind kind) {
    switch (kind) {
    case EntryKind::SentToService: return QStringLiteral("&Szervizbe…");
    case EntryKind::BackFromService: return QStringLiteral("&Vissza a szervizből…");
    case EntryKind::CustomerTold: return QStringLiteral("Ügyfél é&rtesítve…");
    case EntryKind::Closed: return QStringLiteral("&Lezárás…");
    case EntryKind::Note: return QStringLiteral("&Megjegyzés…");
    case EntryKind::Correction: return QStringLiteral("&Helyesbítés…");
    }
    return {};
}

// Why the step cannot be taken now; nothing when it can. The journal's
// rules, in the board's words.
std::optional<QString> stepRefusal(EntryKind kind, CaseState state, const CaseHistory& history) {
    if (kind == EntryKind::Correction && history.correctable().empty())
        return QStringLiteral("Az ügynek nincs helyesbíthető bejegyzése.");
    if (const auto problem = caselife::stepProblem(kind, state)) return problemText(*problem);
    return std::nullopt;
}

QString deadlineState(const caselife::Deadline& d, int today) {
    QString text;
    if (!d.pending())
        text = d.metLate() ? QStringLiteral("teljesítve %1 (késve)").arg(dayText(d.met))
                           : QStringLiteral("teljesítve %1").arg(dayText(d.met));
    else if (d.due < today)
        text = QStringLiteral("LEJÁRT (%1 napja)").arg(today - d.due);
    else if (d.due == today)
        text = QStringLiteral("MA ESEDÉKES");
    else
        text = QStringLiteral("hátra: %1 nap").arg(d.daysLeft(today));
    if (!d.calendarKnown) text += QStringLiteral("; az év áthelyezett munkanapjai még nem ismertek");
    return text;
}

}  // namespace

CasePane::CasePane(CaseTable& table, QWidget* parent) : QWidget(parent), table_(table) {
    title_ = new QLabel;
    title_->setObjectName(QStringLiteral("caseTitle"));
    QFont big = title_->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    big.setBold(true);
    title_->setFont(big);
    problem_ = new QLabel;
    problem_->setObjectName(QStringLiteral("paneProblem"));
    problem_->setStyleSheet(QStringLiteral("color: #b00000;"));
    problem_->setWordWrap(true);
    problem_->hide();

    auto* fieldBox = new QGroupBox(QStringLiteral("Az ügy adatai"));
    auto* form = new QFormLayout(fieldBox);
    for (std::size_t i = 0; i < kShownFields.size(); ++i) {
        auto* value = new QLabel;
        value->setObjectName(QStringLiteral("field_") + fieldName(kShownFields[i].field));
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setWordWrap(true);
        form->addRow(QString::fromUtf16(kShownFields[i].label), value);
        fields_[i] = value;
    }

    deadlines_ = new QTreeWidget;
    deadlines_->setObjectName(QStringLiteral("deadlines"));
    deadlines_->setHeaderLabels(
        {QStringLiteral("Határidő"), QStringLiteral("Dátum"), QStringLiteral("Szabály"), QStringLiteral("Állás")});
    deadlines_->setRootIsDecorated(false);
    deadlines_->setWordWrap(true);
    deadlines_->setFocusPolicy(Qt::NoFocus);
    entries_ = new QTreeWidget;
    entries_->setObjectName(QStringLiteral("history"));
    entries_->setHeaderLabels({QStringLiteral("#"), QStringLiteral("Időpont"), QStringLiteral("Munkatárs"),
                               QStringLiteral("Lépés"), QStringLiteral("Részletek")});
    entries_->setRootIsDecorated(false);
    entries_->setFocusPolicy(Qt::NoFocus);

    auto* buttons = new QGridLayout;
    for (std::size_t i = 0; i < kSteps.size(); ++i) {
        auto* b = new QPushButton(buttonText(kSteps[i]));
        b->setObjectName(QStringLiteral("step%1").arg(static_cast<int>(kSteps[i])));
        b->setAutoDefault(false);
        const EntryKind kind = kSteps[i];
        connect(b, &QPushButton::clicked, this, [this, kind] { runStep(kind); });
        buttons->addWidget(b, static_cast<int>(i / 3), static_cast<int>(i % 3));
        steps_[i] = b;
    }
    recordButton_ = new QPushButton(QStringLiteral("&Jegyzőkönyv…"));
    recordButton_->setObjectName(QStringLiteral("settlementRecord"));
    recordButton_->setAutoDefault(false);
    connect(recordButton_, &QPushButton::clicked, this, &CasePane::showRecord);
    buttons->addWidget(recordButton_, 2, 0, 1, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addWidget(problem_);
    layout->addLayout(buttons);
    layout->addWidget(fieldBox);
    layout->addWidget(new QLabel(QStringLiteral("Határidők")));
    layout->addWidget(deadlines_, 1);
    layout->addWidget(new QLabel(QStringLiteral("Előzmények")));
    layout->addWidget(entries_, 2);
    showCase(std::nullopt);
}

QPushButton* CasePane::stepButton(EntryKind kind) const {
    for (std::size_t i = 0; i < kSteps.size(); ++i)
        if (kSteps[i] == kind) return steps_[i];
    return nullptr;
}

void CasePane::showCase(std::optional<std::int64_t> position) {
    if (position && *position >= table_.caseCount()) position.reset();
    position_ = position;
    history_ = {};
    problem_->hide();
    if (position_) {
        try {
            record_ = table_.record(*position_);
            history_ = caseHistory(table_.caseFile(), *position_, record_.view());
        } catch (const Error& e) {
            problem_->setText(e.text());
            problem_->show();
        }
    }
    fill();
}

void CasePane::fill() {
    deadlines_->clear();
    entries_->clear();
    if (!position_) {
        title_->setText(QStringLiteral("Nincs kiválasztott ügy"));
        for (QLabel* l : fields_) l->clear();
        for (QPushButton* b : steps_) {
            b->setEnabled(false);
            b->setToolTip(QStringLiteral("Válasszon ki egy ügyet a táblázatban."));
        }
        recordButton_->setEnabled(false);
        return;
    }
    const RecordView r = record_.view();
    const caselife::CaseLife& life = table_.life(*position_);
    title_->setText(QStringLiteral("%1. ügy – %2 – %3").arg(r.sorszam()).arg(r.text(field::name), stateText(life)));
    for (std::size_t i = 0; i < kShownFields.size(); ++i) {
        const CaseField& f = kShownFields[i].field;
        QString text;
        if (f == field::sorszam)
            text = QString::number(r.sorszam());
        else if (f == field::datum) {
            const std::optional<int> day = storedDay(r.datum());
            text = day ? dayText(*day) : QString();
        } else
            text = r.text(f);
        fields_[i]->setText(text);
    }

    const int today = table_.today();
    const caselife::CaseRules& rules = table_.rules();
    const caselife::CaseDeadlines d = table_.deadlines(*position_);
    auto addDeadline = [&](const QString& what, std::int32_t day, const QString& rule, const QString& state) {
        auto* item = new QTreeWidgetItem(deadlines_, {what, dayText(day), rule, state});
        if (state.startsWith(QStringLiteral("LEJÁRT")))
            for (int c = 0; c < 4; ++c) item->setBackground(c, QColor(255, 204, 204));
        else if (state.startsWith(QStringLiteral("MA")))
            for (int c = 0; c < 4; ++c) item->setBackground(c, QColor(255, 236, 170));
    };
    if (d.answer)
        addDeadline(QStringLiteral("Válasz az ügyfélnek"), d.answer->due,
                    QStringLiteral("%1 munkanap a bejelentéstől").arg(rules.answerWorkingDays),
                    deadlineState(*d.answer, today));
    if (d.repair)
        addDeadline(QStringLiteral("Javítás vagy csere"), d.repair->due,
                    QStringLiteral("%1 nap a bejelentéstől").arg(rules.repairDays), deadlineState(*d.repair, today));
    if (d.quickReplacement)
        addDeadline(
            QStringLiteral("Csere 3 munkanapon belüli hibánál"), d.purchaseDay.value_or(caselife::kNoDay),
            QStringLiteral("a vásárlástól %1 munkanapon belül bejelentett hiba").arg(rules.quickReplacementWorkingDays),
            *d.quickReplacement ? QStringLiteral("igen: cserét kell adni, ha az ügyfél kéri") : QStringLiteral("nem"));
    else
        addDeadline(QStringLiteral("Csere 3 munkanapon belüli hibánál"), caselife::kNoDay,
                    QStringLiteral("a vásárlás napja vagy a vételár nem olvasható"), QStringLiteral("ismeretlen"));
    switch (d.warranty) {
    case caselife::Warranty::Ends:
        addDeadline(QStringLiteral("Kötelező jótállás vége"), d.warrantyEnd,
                    QStringLiteral("%1 év a vásárlástól, a vételár szerint").arg(d.warrantyYears),
                    d.claimAfterWarranty && *d.claimAfterWarranty
                        ? QStringLiteral("a bejelentés a jótállás után érkezett")
                        : QStringLiteral("a bejelentés a jótálláson belül érkezett"));
        break;
    case caselife::Warranty::NotMandatory:
        addDeadline(QStringLiteral("Kötelező jótállás vége"), caselife::kNoDay,
                    QStringLiteral("a vételár alatta marad a legalsó sávnak"),
                    QStringLiteral("nincs kötelező jótállás"));
        break;
    case caselife::Warranty::Unknown:
        addDeadline(QStringLiteral("Kötelező jótállás vége"), caselife::kNoDay,
                    QStringLiteral("a vásárlás ideje vagy a vételár nem olvasható"), QStringLiteral("ismeretlen"));
        break;
    }
    if (d.keepUntil != caselife::kNoDay)
        addDeadline(QStringLiteral("Iratmegőrzés"), d.keepUntil,
                    QStringLiteral("%1 évig a lezárástól").arg(rules.keepRecordsYears), QString());
    for (int c = 0; c < 3; ++c) deadlines_->resizeColumnToContents(c);

    for (const HistoryEntry& e : history_.entries) {
        auto* item = new QTreeWidgetItem(
            entries_, {QString::number(e.sequence), momentText(e.utcMillis, e.offsetMinutes), e.clerk, kindText(e.kind),
                       e.details()});
        if (e.voidedBy) {
            item->setText(3, item->text(3) + QStringLiteral(" (érvénytelen)"));
            for (int c = 0; c < 5; ++c) {
                QFont font = item->font(c);
                font.setStrikeOut(true);
                item->setFont(c, font);
                item->setForeground(c, QColor(Qt::gray));
            }
        }
    }
    for (int c = 0; c < 4; ++c) entries_->resizeColumnToContents(c);
    setStepsEnabled();
}

void CasePane::setStepsEnabled() {
    const CaseState state = table_.life(*position_).state;
    for (std::size_t i = 0; i < kSteps.size(); ++i) {
        const std::optional<QString> refusal = stepRefusal(kSteps[i], state, history_);
        steps_[i]->setEnabled(!refusal);
        steps_[i]->setToolTip(refusal ? *refusal : stepTitle(kSteps[i]));
    }
    recordButton_->setEnabled(true);
    recordButton_->setToolTip(QStringLiteral("A rendezésről szóló jegyzőkönyv nyomtatása vagy mentése PDF-be"));
}

bool CasePane::runStep(EntryKind kind) {
    QPushButton* button = stepButton(kind);
    if (!position_ || !button || !button->isEnabled()) return false;
    StepDialog dialog(kind, table_.caseFile(), *position_, record_, history_, this);
    if (dialog.exec() != QDialog::Accepted) return false;
    emit entryWritten();
    return true;
}

void CasePane::showRecord() {
    if (!position_) return;
    try {
        showSettlementRecord(settlementParameters(record_, history_, table_.today()), this);
    } catch (const Error& e) {
        QMessageBox::warning(this, QStringLiteral("Jegyzőkönyv"), e.text());
    }
}

}  // namespace tamarek::board
