#include "ui/garancia.h"

#include "casetext/convert.h"
#include "store/case_record.h"
#include "ui/Unit2.h"
#include "ui/about.h"
#include "ui/anchors.h"
#include "ui/claim_box.h"
#include "ui/dialogs.h"
#include "ui/look.h"
#include "ui/month_calendar.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

namespace tamarek::ui {
namespace {

constexpr Anchors kRight = Anchor::Right;
constexpr Anchors kTopRight = Anchors(Anchor::Top) | Anchor::Right;
constexpr Anchors kBottomRight = Anchors(Anchor::Right) | Anchor::Bottom;
constexpr Anchors kLeftTopBottom = Anchors(Anchor::Left) | Anchor::Top | Anchor::Bottom;
constexpr Anchors kAlongBottom = Anchors(Anchor::Left) | Anchor::Right | Anchor::Bottom;

// The date the calendar was left on when the window was designed: 2 May 2010.
constexpr int kCalendarDay = 40300;
constexpr int kStatusBarHeight = 25;

QDate dateOfDay(int day) {
    const std::optional<CivilDate> date = civilDate(day);
    return date ? QDate(date->year, date->month, date->day) : QDate();
}

}  // namespace

TForm1::TForm1(ModalDialogs& dialogs, ReceiptPrinter& receipt, AppControl& app, CaseStore& store, DeskEnvironment env,
               QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), desk_(*this, dialogs, receipt, app, store, std::move(env)) {
    build(desk_.environment());
    bind();
    runGuarded(dialogs_, [this] { desk_.FormCreate(); });
}

TForm1::~TForm1() = default;

void TForm1::build(const DeskEnvironment& env) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setFont(deskFont(11));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setMinimumSize(kMainClientSize);
    useButtonFace(client);
    setCentralWidget(client);
    client->resize(kMainClientSize);
    auto* anchors = new AnchorLayout(client, kMainClientSize);  // owned by `client`

    // The frames go first so that everything else lies above them.
    auto bevel = [&](const char* name, QRect r, Anchors a) {
        auto* b = new QFrame(client);
        b->setObjectName(QString::fromLatin1(name));
        b->setFrameStyle(QFrame::Box | QFrame::Raised);
        b->setAttribute(Qt::WA_TransparentForMouseEvents);
        anchors->add(b, r, a);
        return b;
    };
    Bevel1 = bevel("Bevel1", {16, 16, 537, 569}, kLeftTopBottom);
    Bevel3 = bevel("Bevel3", {568, 16, 313, 193}, kTopLeft);
    Bevel4 = bevel("Bevel4", {920, 16, 169, 193}, kTopRight);
    Bevel2 = bevel("Bevel2", {917, 394, 169, 209}, kBottomRight);

    auto label = [&](const char* name, int x, int y, const QString& caption, int pixels = 13) {
        auto* l = new QLabel(caption, client);
        l->setObjectName(QString::fromLatin1(name));
        l->setTextFormat(Qt::PlainText);
        l->setFont(deskFont(pixels));
        anchors->add(l, QRect(QPoint(x, y), l->sizeHint()));
    };
    label("Label9", 96, 24, QStringLiteral("Sorszám:"));
    label("Label1", 120, 64, QStringLiteral("Név"));
    label("Label2", 120, 112, QStringLiteral("Cím"));
    label("Label3", 64, 160, QStringLiteral("Telefonszám"));
    label("Label8", 64, 200, QStringLiteral("Megnevezés"));
    label("Label4", 64, 248, QStringLiteral("A termék ára"));
    label("Label5", 112, 296, QStringLiteral("SKU"));
    label("Label7", 24, 344, QStringLiteral("Vásárlás időpomtja:"));
    label("datumlabel", 48, 392, QStringLiteral("Leadás dátuma"));
    label("Label6", 64, 464, QStringLiteral("Hiba leirása"));
    label("Label10", 592, 24, QStringLiteral("A  fogyasztó igénye:"), 11);

    auto edit = [&](const char* name, int x, int y, int w = 337) {
        auto* e = new QLineEdit(client);
        e->setObjectName(QString::fromLatin1(name));
        anchors->add(e, {x, y, w, 21});
        return e;
    };
    editid = edit("editid", 152, 24, 121);
    Editn = edit("Editn", 152, 64);
    Editc = edit("Editc", 152, 112);
    Editt = edit("Editt", 152, 160);
    Editmegnev = edit("Editmegnev", 152, 200);
    Editaru = edit("Editaru", 152, 248);
    Editsku = edit("Editsku", 152, 296);
    Editvasido = edit("Editvasido", 152, 344);
    Editd = edit("Editd", 152, 392, 137);

    hiba = new QPlainTextEdit(client);
    hiba->setObjectName(QStringLiteral("hiba"));
    hiba->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    hiba->setTabChangesFocus(true);  // Tab moves on, as in every other input
    anchors->add(hiba, {152, 464, 337, 97});

    CB1 = new ClaimBox(client);
    CB1->setObjectName(QStringLiteral("CB1"));
    for (const char16_t* claim : kClaimTexts) CB1->addItem(QString::fromUtf16(claim));
    CB1->setCurrentIndex(-1);
    anchors->add(CB1, {696, 24, 153, 21});

    auto button = [&](const char* name, QRect r, Anchors a, const QString& caption) {
        auto* b = new QPushButton(caption, client);
        b->setObjectName(QString::fromLatin1(name));
        anchors->add(b, r, a);
        return b;
    };
    ment = button("ment", {952, 33, 118, 33}, kRight, QStringLiteral("Mentés"));
    torol = button("torol", {955, 96, 113, 33}, kTopRight, QStringLiteral("Új hozzáadás"));
    kilep = button("kilep", {944, 545, 118, 36}, kBottomRight, QStringLiteral("Bezár"));
    print = button("print", {941, 474, 121, 33}, kBottomRight, QStringLiteral("Nyomtatás"));
    keres = button("keres", {941, 418, 121, 33}, kBottomRight, QStringLiteral("Keresés"));

    // Asked once, so the grid and the line under it cannot straddle midnight.
    const int today = env.today();
    MonthCalendar1 = new MonthCalendar(dateOfDay(kCalendarDay), dateOfDay(today),
                                       QStringLiteral("Ma: ") + formatDate(today, env.dateFormat), client);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    anchors->add(MonthCalendar1, {912, 224, 177, 153}, kRight);

    SB1 = new QStatusBar(client);
    SB1->setObjectName(QStringLiteral("SB1"));
    SB1->setSizeGripEnabled(true);
    SB1Panel = new QLabel(SB1);
    SB1Panel->setObjectName(QStringLiteral("SB1Panel"));
    SB1Panel->setTextFormat(Qt::PlainText);
    SB1->addWidget(SB1Panel, 1);
    anchors->add(SB1, {0, kMainClientSize.height() - kStatusBarHeight, kMainClientSize.width(), kStatusBarHeight},
                 kAlongBottom);

    File1 = menuBar()->addMenu(QStringLiteral("File"));
    File1->setObjectName(QStringLiteral("File1"));
    auto item = [&](const char* name, const QString& caption, QMenu* menu) {
        QAction* a = menu ? menu->addAction(caption) : menuBar()->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    Mvkeresse1 = item("Mvkeresse1", QStringLiteral("Név keresése"), File1);
    allz1 = item("allz1", QStringLiteral("Tallóz"), File1);
    Exit1 = item("Exit1", QStringLiteral("Exit"), File1);
    Nvjegy1 = item("Nvjegy1", QStringLiteral("Névjegy"), nullptr);

    // The clerk tabs down the case's inputs, then through the buttons.
    QWidget* const order[] = {Editn, Editc, Editt, Editmegnev, Editaru, Editsku, Editvasido, hiba,          ment,
                              torol, kilep, print, keres,      Editd,   editid,  CB1,        MonthCalendar1};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
    Editn->setFocus();
    adjustSize();
}

template <class Sender, class Signal>
void TForm1::on(Sender* sender, Signal signal, std::function<void()> handler) {
    connect(sender, signal, this, [this, handler = std::move(handler)] { runGuarded(dialogs_, handler); });
}

void TForm1::bind() {
    on(Editn, &QLineEdit::textChanged, [this] { desk_.EditnChange(); });
    on(ment, &QPushButton::clicked, [this] { desk_.mentClick(); });
    on(torol, &QPushButton::clicked, [this] { desk_.torolClick(); });
    on(kilep, &QPushButton::clicked, [this] { desk_.kilepClick(); });
    on(print, &QPushButton::clicked, [this] { desk_.printClick(); });
    on(keres, &QPushButton::clicked, [this] { desk_.keresClick(); });
    on(Mvkeresse1, &QAction::triggered, [this] { desk_.Mvkeresse1Click(); });
    on(allz1, &QAction::triggered, [this] { allz1Click(); });
    on(Exit1, &QAction::triggered, [this] { desk_.kilepClick(); });
    on(Nvjegy1, &QAction::triggered, [this] { Nvjegy1Click(); });
}

void TForm1::setSecondaryWindows(TForm2* browse, TAboutBox* about) {
    browse_ = browse;
    about_ = about;
}

void TForm1::showCentred() {
    if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    show();
}

void TForm1::allz1Click() {
    if (browse_) browse_->showWindow();
}

void TForm1::Nvjegy1Click() {
    if (about_) dialogs_.exec(*about_);
}

QLineEdit* TForm1::input(Input which) const {
    switch (which) {
    case Input::editid: return editid;
    case Input::Editn: return Editn;
    case Input::Editc: return Editc;
    case Input::Editt: return Editt;
    case Input::Editmegnev: return Editmegnev;
    case Input::Editaru: return Editaru;
    case Input::Editsku: return Editsku;
    case Input::Editvasido: return Editvasido;
    case Input::Editd: return Editd;
    case Input::hiba: break;
    }
    return nullptr;
}

QString TForm1::text(Input which) const {
    if (which != Input::hiba) return input(which)->text();
    QString t = hiba->toPlainText();
    // A line broken with Shift+Enter is a line like any other.
    t.replace(QChar::LineSeparator, QLatin1Char('\n')).replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void TForm1::setText(Input which, const QString& value) {
    if (which != Input::hiba) {
        input(which)->setText(value);
        return;
    }
    hiba->setPlainText(shownLines(value));
}

int TForm1::claimIndex() const { return CB1->currentIndex(); }
QString TForm1::claimText() const { return CB1->currentText(); }
void TForm1::setClaimText(const QString& value) { CB1->setEditText(value); }
void TForm1::setSaveEnabled(bool enabled) { ment->setEnabled(enabled); }
void TForm1::setSaveVisible(bool visible) { ment->setVisible(visible); }
void TForm1::setCaption(const QString& caption) { setWindowTitle(caption); }
void TForm1::setStatusText(const QString& value) { SB1Panel->setText(value); }

}  // namespace tamarek::ui
