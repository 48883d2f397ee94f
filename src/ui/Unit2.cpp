#include "ui/Unit2.h"

#include "desk/desk_dialogs.h"
#include "ui/look.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <iterator>

namespace tamarek::ui {
namespace {

// Labels grow to fit what they show; Label7 instead wraps at its width.
QLabel* valueLabel(QWidget* parent, const char* name, int x, int y, const QString& caption, int pixels = 16) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setFont(deskFont(pixels, true));
    l->move(x, y);
    l->adjustSize();
    return l;
}

// The wrapped label's first width, before anything has been shown in it.
constexpr int kFaultLabelWidth = 86;

// The one-line labels, in the order the window makes them, each with its
// place, the field name it reads until a case is shown, and the field it then
// shows. The fault description's label, which wraps, is made after them.
struct ValueLabel {
    QLabel* TForm2::*member;
    const char* name;
    QPoint at;
    const char16_t* caption;
    CaseField shows;
};
constexpr ValueLabel kValueLabels[] = {
    {&TForm2::Label1, "Label1", {40, 32}, u"Név", field::name},
    {&TForm2::Label2, "Label2", {40, 64}, u"Cím", field::cim},
    {&TForm2::Label3, "Label3", {40, 96}, u"Telefonszám", field::telsz},
    {&TForm2::Label6, "Label6", {40, 128}, u"Megnevezés", field::megn},
    {&TForm2::Label4, "Label4", {40, 160}, u"Termék ára", field::ar},
    {&TForm2::Label5, "Label5", {40, 192}, u"SKU", field::sku},
    {&TForm2::Label8, "Label8", {40, 240}, u"Vásárlás időpontja", field::vasarlasido},
    {&TForm2::Label9, "Label9", {40, 288}, u"Leadás időpontja", field::datum},
    {&TForm2::Label11, "Label11", {40, 328}, u"Fogyasztói igény", field::fogyigeny},
    {&TForm2::Label10, "Label10", {40, 368}, u"Sorszám", field::sorszam},
};
static_assert(std::size(kValueLabels) + 1 == kCaseFields.size(), "every field but hiba has its one-line label");

}  // namespace

TForm2::TForm2(DeskDialogs& dialogs, CaseStore& store, ShortDateFormat format, QWidget* parent)
    : EscapeProofDialog(parent), browser_(*this, dialogs, store, std::move(format)), dialogs_(dialogs) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Tallózás"));
    setWindowFlags(Qt::Window | kCloseBoxOnly);
    setFixedSize(kBrowseClientSize);
    setFont(deskFont(11));
    useWhite(this);
    // Closing the main window ends the program even while this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);

    for (const ValueLabel& l : kValueLabels)
        this->*l.member = valueLabel(this, l.name, l.at.x(), l.at.y(), QString::fromUtf16(l.caption));
    Label7 = valueLabel(this, "Label7", 352, 24, QString(), 13);
    Label7->setWordWrap(true);
    Label7->resize(kFaultLabelWidth, Label7->height());
    showWrapped(QStringLiteral("Hiba leirása"));  // "leirása": as the desk has always shown it

    Button1 = new QPushButton(QStringLiteral("Tovább---->>"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(64, 416, 145, 25);
    Button1->setCursor(Qt::PointingHandCursor);
    Button1->setDefault(true);  // Enter presses it wherever the focus is
    connect(Button1, &QPushButton::clicked, this,
            [this] { runGuarded(dialogs_, [this] { browser_.Button1Click(); }); });
}

void TForm2::showWindow() {
    if (!shownBefore_) {
        if (const QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
        shownBefore_ = true;
    }
    show();
    raise();
    activateWindow();
}

void TForm2::showCase(const CaseValues& v) {
    for (const ValueLabel& l : kValueLabels) {
        QLabel* label = this->*l.member;
        label->setText(v[l.shows]);
        label->adjustSize();
    }
    showWrapped(v[field::hiba]);
}

// The fault description is wrapped at the label's width of the moment, and
// the label then takes the size of the wrapped text, as the desk's labels
// have always done: a narrow text leaves a narrow label for the next one.
void TForm2::showWrapped(const QString& text) {
    const QString lines = shownLines(text);
    // An empty text is measured as one space, so the label keeps a line's height.
    const QString measured = lines.isEmpty() ? QStringLiteral(" ") : lines;
    const QRect bounds = QFontMetrics(Label7->font())
                             .boundingRect(QRect(0, 0, Label7->width(), 100000), Qt::TextWordWrap, measured);
    Label7->setText(lines);
    Label7->resize(bounds.width(), bounds.height());
}

void TForm2::hideWindow() { hide(); }

}  // namespace tamarek::ui
