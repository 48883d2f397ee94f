#include "board/case_pane.h"

#include "board/board_text.h"
#include "board/case_table.h"
#include "board/journal_trouble.h"
#include "board/settlement_record.h"
#include "board/step_dialog.h"
#include "caselife/journal.h"
#include "casetext/convert.h"
#include "store/errors.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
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
std::optional<QString> stepRefusal(EntryKind kind, CaseState state, const CaseHistory& history,
                                   const JournalTrouble& trouble) {
    if (trouble.refusesSteps())
        return QStringLiteral("Amíg az ügyfájl vagy a napló nincs rendben, lépés nem rögzíthető (lásd fent).");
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
    title_->setWordWrap(true);  // a long name and state never widen the pane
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

    // A deadline a block: what and when on its first line, then the rule
    // and where it stands, wrapped to the pane's width so that every word
    // is in view.
    deadlines_ = new QWidget;
    deadlines_->setObjectName(QStringLiteral("deadlines"));
    auto* deadlineLines = new QVBoxLayout(deadlines_);
    deadlineLines->setContentsMargins(0, 0, 0, 0);
    deadlineLines->setSpacing(2);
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
        buttons->addWidget(b, static_cast<int>(i / 2), static_cast<int>(i % 2));
        steps_[i] = b;
    }
    // Why the steps that cannot be taken now cannot, in view for the
    // keyboard as for the mouse; an Alt key of such a step points here.
    why_ = new QLabel;
    why_->setObjectName(QStringLiteral("stepsWhy"));
    why_->setWordWrap(true);
    why_->setStyleSheet(QStringLiteral("color: #5a4000;"));
    for (std::size_t i = 0; i < kSteps.size(); ++i) {
        const QString text = buttonText(kSteps[i]);
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        auto* key = new QShortcut(QKeySequence(QStringLiteral("Alt+") + text.at(amp + 1).toUpper()), this);
        key->setContext(Qt::WindowShortcut);
        key->setEnabled(false);
        connect(key, &QShortcut::activated, this, [this, i] { explainStep(i); });
        refusedKeys_[i] = key;
    }
    recordButton_ = new QPushButton(QStringLiteral("&Jegyzőkönyv…"));
    recordButton_->setObjectName(QStringLiteral("settlementRecord"));
    recordButton_->setAutoDefault(false);
    connect(recordButton_, &QPushButton::clicked, this, &CasePane::showRecord);
    buttons->addWidget(recordButton_, 3, 0, 1, 2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title_);
    layout->addWidget(problem_);
    layout->addLayout(buttons);
    layout->addWidget(why_);
    layout->addWidget(fieldBox);
    layout->addWidget(new QLabel(QStringLiteral("Határidők")));
    layout->addWidget(deadlines_);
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
            problem_->setText(hungarianError(e));
            problem_->show();
        }
    }
    fill();
}

void CasePane::fill() {
    for (QLabel* l : deadlines_->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) delete l;
    entries_->clear();
    if (!position_) {
        title_->setText(QStringLiteral("Nincs kiválasztott ügy"));
        for (QLabel* l : fields_) l->clear();
        for (QPushButton* b : steps_) {
            b->setEnabled(false);
            b->setToolTip(QStringLiteral("Válasszon ki egy ügyet a táblázatban."));
        }
        for (QShortcut* k : refusedKeys_) k->setEnabled(true);
        why_->setText(QStringLiteral("Nincs kiválasztott ügy: válasszon ki egy ügyet a táblázatban."));
        why_->show();
        recordButton_->setEnabled(false);
        return;
    }
    const RecordView r = record_.view();
    title_->setText(
        QStringLiteral("%1. ügy – %2 – %3").arg(r.sorszam()).arg(r.text(field::name), table_.stateTextOf(*position_)));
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
        const QString when = day == caselife::kNoDay ? QStringLiteral("–") : dayText(day);
        auto* line = new QLabel(QStringLiteral("%1: %2\n%3")
                                    .arg(what, when, state.isEmpty() ? rule : rule + QStringLiteral(" – ") + state));
        line->setObjectName(QStringLiteral("deadline%1").arg(deadlines_->layout()->count()));
        line->setWordWrap(true);
        line->setTextFormat(Qt::PlainText);
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QString look = QStringLiteral("padding: 3px; border-bottom: 1px solid #dddddd;");
        if (state.startsWith(QStringLiteral("LEJÁRT")))
            look += QStringLiteral("background: #ffcccc;");
        else if (state.startsWith(QStringLiteral("MA")))
            look += QStringLiteral("background: #ffecaa;");
        line->setStyleSheet(look);
        deadlines_->layout()->addWidget(line);
    };
    if (d.answer)
        addDeadline(QStringLiteral("Válasz az ügyfélnek"), d.answer->due,
                    QStringLiteral("%1 munkanap a bejelentéstől").arg(rules.answerWorkingDays),
                    deadlineState(*d.answer, today));
    if (d.repair)
        addDeadline(QStringLiteral("Javítás vagy csere"), d.repair->due,
                    QStringLiteral("%1 nap a bejelentéstől").arg(rules.repairDays), deadlineState(*d.repair, today));
    const QString quick = QStringLiteral("Csere %1 munkanapon belüli hibánál").arg(rules.quickReplacementWorkingDays);
    if (d.purchaseDay && d.quickReplacement)
        // The date is the last day of the right.
        addDeadline(
            quick, table_.calendar().workingDaysAfter(*d.purchaseDay, rules.quickReplacementWorkingDays),
            QStringLiteral("a vásárlástól %1 munkanapon belül bejelentett hiba").arg(rules.quickReplacementWorkingDays),
            *d.quickReplacement ? QStringLiteral("igen: cserét kell adni, ha az ügyfél kéri") : QStringLiteral("nem"));
    else
        addDeadline(quick, caselife::kNoDay, QStringLiteral("a vásárlás napja vagy a vételár nem olvasható"),
                    QStringLiteral("ismeretlen"));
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
                    QStringLiteral("%1 év az átvételtől").arg(rules.keepRecordsYears), QString());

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
    QStringList why;
    for (std::size_t i = 0; i < kSteps.size(); ++i) {
        const std::optional<QString> refusal = stepRefusal(kSteps[i], state, history_, table_.trouble());
        steps_[i]->setEnabled(!refusal);
        steps_[i]->setToolTip(refusal ? *refusal : stepTitle(kSteps[i]));
        refusedKeys_[i]->setEnabled(bool(refusal));
        if (refusal) why << QStringLiteral("%1: %2").arg(stepTitle(kSteps[i]), *refusal);
    }
    if (table_.trouble().refusesSteps()) why = {*stepRefusal(kSteps[0], state, history_, table_.trouble())};
    why_->setText(why.join(QLatin1Char('\n')));
    why_->setVisible(!why.isEmpty());
    recordButton_->setEnabled(true);
    recordButton_->setToolTip(QStringLiteral("A rendezésről szóló jegyzőkönyv nyomtatása vagy mentése PDF-be"));
}

void CasePane::explainStep(std::size_t step) {
    // The line of this step stands out for a moment, in bold.
    const QString title = stepTitle(kSteps[step]);
    QStringList lines = why_->text().split(QLatin1Char('\n'));
    for (QString& line : lines) {
        line = line.toHtmlEscaped();
        if (line.startsWith(title) || lines.size() == 1) line = QStringLiteral("<b>%1</b>").arg(line);
    }
    why_->setText(lines.join(QStringLiteral("<br>")));
    why_->show();
}

QString CasePane::whyText() const { return why_->text(); }

QString CasePane::replacementNotice() const {
    if (!position_) return {};
    const caselife::CaseDeadlines d = table_.deadlines(*position_);
    if (!d.quickReplacement || !*d.quickReplacement || !d.purchaseDay) return {};
    const int days = table_.rules().quickReplacementWorkingDays;
    const std::optional<int> received = storedDay(record_.view().datum());
    return QStringLiteral(
               "Cserét kell adni: az ügyfél cserét kér, és a hibát a vásárlástól számított %1 munkanapon "
               "belül jelentette be (vásárlás: %2, bejelentés: %3, a cserejog utolsó napja: %4). Más "
               "rendezéshez írja be az indoklást.")
        .arg(days)
        .arg(dayText(*d.purchaseDay), received ? dayText(*received) : QString(),
             dayText(table_.calendar().workingDaysAfter(*d.purchaseDay, days)));
}

bool CasePane::runStep(EntryKind kind) {
    QPushButton* button = stepButton(kind);
    if (!position_ || !button || !button->isEnabled()) return false;
    // The journal may have gone since the buttons were set.
    if (table_.trouble().refusesSteps()) return false;
    StepDialog dialog(kind, table_.caseFile(), *position_, record_, history_, this);
    if (kind == EntryKind::Closed) dialog.setNotice(replacementNotice());
    if (kind == EntryKind::SentToService) dialog.setSuggestions(table_.partners());
    // A journal that goes missing while the dialog is open is not made anew.
    const std::filesystem::path journal = caselife::journalPathFor(table_.caseFile());
    const bool hadJournal = std::filesystem::exists(journal);
    dialog.setGuard([this, journal, hadJournal]() -> std::optional<QString> {
        std::error_code error;
        if ((hadJournal && !std::filesystem::exists(journal, error)) || table_.trouble().refusesSteps())
            return QStringLiteral(
                "Az ügyek naplója közben eltűnt vagy megsérült, ezért a lépés nem került rögzítésre. "
                "Lásd a tábla fölötti figyelmeztetést.");
        return std::nullopt;
    });
    if (dialog.exec() != QDialog::Accepted) return false;
    emit entryWritten();
    return true;
}

void CasePane::showRecord() {
    if (!position_) return;
    try {
        showSettlementRecord(settlementParameters(record_, history_, table_.today()), this);
    } catch (const Error& e) {
        QMessageBox::warning(this, QStringLiteral("Jegyzőkönyv"), hungarianError(e));
    }
}

}  // namespace tamarek::board
