#include "ui/Unit2.h"

#include "ui/look.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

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

}  // namespace

TForm2::TForm2(DeskDialogs& dialogs, CaseStore& store, ShortDateFormat format, HandlerGuard guard, QWidget* parent)
    : QDialog(parent), browser_(*this, dialogs, store, std::move(format)), guard_(std::move(guard)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Tallózás"));
    setWindowFlags(Qt::Window | kCloseBoxOnly);
    setFixedSize(kBrowseClientSize);
    setFont(deskFont(11));
    useWhite(this);
    // Closing the main window ends the program even while this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);

    Label1 = valueLabel(this, "Label1", 40, 32, QStringLiteral("Név"));
    Label2 = valueLabel(this, "Label2", 40, 64, QStringLiteral("Cím"));
    Label3 = valueLabel(this, "Label3", 40, 96, QStringLiteral("Telefonszám"));
    Label6 = valueLabel(this, "Label6", 40, 128, QStringLiteral("Megnevezés"));
    Label4 = valueLabel(this, "Label4", 40, 160, QStringLiteral("Termék ára"));
    Label5 = valueLabel(this, "Label5", 40, 192, QStringLiteral("SKU"));
    Label8 = valueLabel(this, "Label8", 40, 240, QStringLiteral("Vásárlás időpontja"));
    Label9 = valueLabel(this, "Label9", 40, 288, QStringLiteral("Leadás időpontja"));
    Label11 = valueLabel(this, "Label11", 40, 328, QStringLiteral("Fogyasztói igény"));
    Label10 = valueLabel(this, "Label10", 40, 368, QStringLiteral("Sorszám"));
    Label7 = valueLabel(this, "Label7", 352, 24, QString(), 13);
    Label7->setWordWrap(true);
    Label7->resize(kFaultLabelWidth, Label7->height());
    showWrapped(QStringLiteral("Hiba leirása"));

    Button1 = new QPushButton(QStringLiteral("Tovább---->>"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(64, 416, 145, 25);
    Button1->setCursor(Qt::PointingHandCursor);
    Button1->setDefault(true);  // Enter presses it wherever the focus is
    connect(Button1, &QPushButton::clicked, this, [this] { guard_([this] { browser_.Button1Click(); }); });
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
    const std::pair<QLabel*, const QString*> shown[] = {
        {Label1, &v.name}, {Label2, &v.cim},       {Label3, &v.telsz},     {Label6, &v.megn},
        {Label4, &v.ar},   {Label5, &v.sku},       {Label8, &v.vasarlasido}, {Label9, &v.datum},
        {Label11, &v.fogyigeny}, {Label10, &v.sorszam},
    };
    for (const auto& [label, value] : shown) {
        label->setText(*value);
        label->adjustSize();
    }
    showWrapped(v.hiba);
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

void TForm2::keyPressEvent(QKeyEvent* event) {
    // This is a window, not a dialog: Esc does not close it.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace tamarek::ui
