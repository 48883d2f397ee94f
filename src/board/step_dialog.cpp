#include "board/step_dialog.h"

#include "board/board_text.h"
#include "board/journal_trouble.h"
#include "caselife/journal_writer.h"
#include "store/errors.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tamarek::board {

using caselife::EntryKind;
using caselife::NewEntry;
using caselife::Settlement;
using caselife::ToldBy;

QString stepTitle(EntryKind kind) {
    switch (kind) {
    case EntryKind::SentToService: return QStringLiteral("Szervizbe küldés");
    case EntryKind::BackFromService: return QStringLiteral("Visszajött a szervizből");
    case EntryKind::CustomerTold: return QStringLiteral("Ügyfél értesítése");
    case EntryKind::Closed: return QStringLiteral("Lezárás");
    case EntryKind::Note: return QStringLiteral("Megjegyzés");
    case EntryKind::Correction: return QStringLiteral("Bejegyzés helyesbítése");
    }
    return {};
}

namespace {

// As long as the journal takes a text; entryProblem says when its UTF-8 is longer.
QLineEdit* lineEdit(const QString& name) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaxLength(static_cast<int>(caselife::format::kMaxTextBytes));
    return edit;
}

}  // namespace

TextBox::TextBox(const QString& name, int maxLength) : maxLength_(maxLength) {
    setObjectName(name);
    setTabChangesFocus(true);
    // Three lines high to begin with.
    setMinimumHeight(fontMetrics().lineSpacing() * 3 + 12);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = toPlainText();
        if (t.size() <= maxLength_) return;
        QSignalBlocker block(this);
        setPlainText(t.left(maxLength_));
        moveCursor(QTextCursor::End);
    });
}

void TextBox::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & Qt::ShiftModifier)) {
        event->ignore();  // the dialog's default button takes it
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

StepDialog::StepDialog(EntryKind kind, std::filesystem::path caseFile, std::int64_t position, const TCaseRecord& record,
                       const CaseHistory& history, QWidget* parent)
    : QDialog(parent), kind_(kind), caseFile_(std::move(caseFile)), position_(position), record_(record) {
    setWindowTitle(QStringLiteral("%1 – %2. ügy").arg(stepTitle(kind)).arg(record.sorszam()));
    auto* form = new QFormLayout;
    switch (kind) {
    case EntryKind::SentToService:
        first_ = lineEdit(QStringLiteral("service"));
        second_ = lineEdit(QStringLiteral("reference"));
        // The services used before are a list to pick from; a new one is typed.
        partners_ = new QComboBox;
        partners_->setObjectName(QStringLiteral("services"));
        partners_->setEditable(true);
        partners_->setInsertPolicy(QComboBox::NoInsert);
        partners_->setLineEdit(first_);
        partners_->setCurrentIndex(-1);
        form->addRow(QStringLiteral("&Szerviz neve:"), partners_);
        form->addRow(QStringLiteral("&Munkalapszám:"), second_);
        break;
    case EntryKind::BackFromService:
        firstBox_ = new TextBox(QStringLiteral("note"));
        form->addRow(QStringLiteral("&Megjegyzés (nem kötelező):"), firstBox_);
        break;
    case EntryKind::CustomerTold:
        choice_ = new QComboBox;
        choice_->setObjectName(QStringLiteral("how"));
        for (std::uint8_t h = 1; h <= caselife::kLastToldBy; ++h)
            choice_->addItem(toldByText(static_cast<ToldBy>(h)), h);
        firstBox_ = new TextBox(QStringLiteral("what"));
        form->addRow(QStringLiteral("&Hogyan:"), choice_);
        form->addRow(QStringLiteral("&Mit közöltünk:"), firstBox_);
        break;
    case EntryKind::Closed: {
        choice_ = new QComboBox;
        choice_->setObjectName(QStringLiteral("settlement"));
        for (std::uint8_t s = 1; s <= caselife::kLastSettlement; ++s)
            choice_->addItem(settlementText(static_cast<Settlement>(s)), s);
        // What the customer asked for comes first: the usual settlement.
        if (const auto claimed = caselife::claimedSettlement(record.view()))
            choice_->setCurrentIndex(static_cast<int>(*claimed) - 1);
        firstBox_ = new TextBox(QStringLiteral("reason"));
        reasonHint_ = new QLabel;
        reasonHint_->setObjectName(QStringLiteral("reasonHint"));
        reasonHint_->setWordWrap(true);
        form->addRow(QStringLiteral("&Rendezés:"), choice_);
        form->addRow(QStringLiteral("&Indoklás:"), firstBox_);
        form->addRow(QString(), reasonHint_);
        connect(choice_, &QComboBox::currentIndexChanged, this, &StepDialog::updateReasonHint);
        break;
    }
    case EntryKind::Note:
        firstBox_ = new TextBox(QStringLiteral("note"));
        form->addRow(QStringLiteral("&Megjegyzés:"), firstBox_);
        break;
    case EntryKind::Correction:
        choice_ = new QComboBox;
        choice_->setObjectName(QStringLiteral("voids"));
        for (const HistoryEntry* e : history.correctable()) {
            choice_->addItem(QStringLiteral("%1. %2 %3 – %4")
                                 .arg(e->sequence)
                                 .arg(momentText(e->utcMillis, e->offsetMinutes), kindText(e->kind), e->details()),
                             e->sequence);
            correctable_.push_back(e->sequence);
        }
        choice_->setCurrentIndex(choice_->count() - 1);  // most often the last entry is the mistaken one
        firstBox_ = new TextBox(QStringLiteral("why"));
        form->addRow(QStringLiteral("&Bejegyzés:"), choice_);
        form->addRow(QStringLiteral("&Miért hibás:"), firstBox_);
        break;
    }
    problem_ = new QLabel;
    problem_->setObjectName(QStringLiteral("problem"));
    problem_->setStyleSheet(QStringLiteral("color: #b00000;"));
    problem_->setWordWrap(true);
    problem_->hide();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Rögzítés"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Mégse"));
    connect(buttons, &QDialogButtonBox::accepted, this, &StepDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &StepDialog::reject);

    notice_ = new QLabel;
    notice_->setObjectName(QStringLiteral("notice"));
    notice_->setWordWrap(true);
    notice_->setStyleSheet(QStringLiteral("background: #fff4cc; border: 1px solid #d8b84a; padding: 6px;"));
    notice_->hide();

    auto* layout = new QVBoxLayout(this);
    // The dialog grows with a problem or a notice shown in it, never
    // clipping their lines.
    layout->setSizeConstraint(QLayout::SetMinAndMaxSize);
    layout->addWidget(notice_);
    layout->addLayout(form);
    layout->addWidget(problem_);
    layout->addWidget(buttons);
    updateReasonHint();
    // The tab order follows the form from the top, the buttons last.
    if (choice_)
        choice_->setFocus();
    else if (first_)
        first_->setFocus();
    else if (firstBox_)
        firstBox_->setFocus();
    setMinimumWidth(460);
}

QString StepDialog::firstText() const {
    if (first_) return first_->text();
    if (firstBox_) return firstBox_->text();
    return {};
}

void StepDialog::setNotice(const QString& notice) {
    notice_->setText(notice);
    notice_->setVisible(!notice.isEmpty());
}

QString StepDialog::notice() const { return notice_->isHidden() ? QString() : notice_->text(); }

void StepDialog::setSuggestions(const QStringList& partners) {
    if (!partners_) return;
    const QString typed = first_->text();
    partners_->clear();
    partners_->addItems(partners);
    partners_->setCurrentIndex(-1);
    first_->setText(typed);
}

void StepDialog::showProblem(const QString& problem) {
    problem_->setText(problem);
    problem_->show();
    adjustSize();
}

void StepDialog::updateReasonHint() {
    if (!reasonHint_) return;
    const auto s = static_cast<Settlement>(choice_->currentData().toInt());
    reasonHint_->setText(
        caselife::reasonRequired(s, record_.view())
            ? QStringLiteral("Az indoklás kötelező: a rendezés eltér az ügyfél igényétől, vagy elutasítás.")
            : QStringLiteral("Az indoklás nem kötelező."));
}

std::optional<NewEntry> StepDialog::entry(QString& problem) const {
    const QString first = firstText().trimmed();
    const QString second = second_ ? second_->text().trimmed() : QString();
    NewEntry e;
    switch (kind_) {
    case EntryKind::SentToService: e = NewEntry::sentToService(first, second); break;
    case EntryKind::BackFromService: e = NewEntry::backFromService(first); break;
    case EntryKind::CustomerTold:
        e = NewEntry::customerTold(static_cast<ToldBy>(choice_->currentData().toInt()), first);
        break;
    case EntryKind::Closed: e = NewEntry::closed(static_cast<Settlement>(choice_->currentData().toInt()), first); break;
    case EntryKind::Note: e = NewEntry::note(first); break;
    case EntryKind::Correction:
        if (choice_->currentIndex() < 0) {
            problem = QStringLiteral("Nincs helyesbíthető bejegyzés.");
            return std::nullopt;
        }
        e = NewEntry::correction(static_cast<std::uint32_t>(choice_->currentData().toUInt()), first);
        break;
    }
    // The journal's own rules, the ones the writer holds every entry to.
    caselife::EntryStamp stamp = caselife::EntryStamp::now();
    if (const auto p = caselife::entryProblem(e, stamp, record_.view(), caselife::format::kNoEntry - 1)) {
        problem = problemText(*p);
        return std::nullopt;
    }
    return e;
}

QString StepDialog::problem() const {
    return problem_->isVisible() || !problem_->text().isEmpty() ? problem_->text() : QString();
}

void StepDialog::accept() {
    QString problem;
    const std::optional<NewEntry> e = entry(problem);
    if (e && guard_) {
        if (const std::optional<QString> refused = guard_()) return showProblem(*refused);
    }
    if (e) {
        try {
            caselife::appendEntry(caseFile_, position_, *e, caselife::EntryStamp::now());
            QDialog::accept();
            return;
        } catch (const caselife::EntryRefused& refused) {
            problem = QStringLiteral("A bejegyzés nem került a naplóba: %1").arg(problemText(refused.problem()));
        } catch (const Error& error) {
            problem = QStringLiteral("A bejegyzés nem került a naplóba: %1").arg(hungarianError(error));
        }
    }
    showProblem(problem);
}

}  // namespace tamarek::board
