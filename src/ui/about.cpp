#include "ui/about.h"

#include "ui/look.h"

#include <qdrawutil.h>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

namespace tamarek::ui {
namespace {

// The program's picture, drawn for this box: a shop receipt with a red
// warranty seal. 32 x 32 in a handful of the 16 standard colours.
// One row of the picture a line, as the XPM format lays it out.
// clang-format off
/* XPM */
const char* const kProgramIcon[] = {
    "32 32 7 1",
    ". c None",
    "R c #FF0000",
    "b c #000080",
    "d c #808080",
    "k c #000000",
    "r c #800000",
    "w c #FFFFFF",
    "................................",
    "................................",
    "......kkkkkkkkkkkkkkkkkk........",
    "......kwwwwwwwwwwwwwwwwk........",
    "......kwwbbbbbbbbbbbbwwkd.......",
    "......kwwwwwwwwwwwwwwwwkd.......",
    "......kwwddddddddddddwwkd.......",
    "......kwwwwwwwwwwwwwwwwkd.......",
    "......kwwwwwwwwwwwwwwwwkd.......",
    "......kwwddddddddddddwwkd.......",
    "......kwwwwwwwwwwwwwwwwkd.......",
    "......kwwwwwwwwwwwwwwwwkd.......",
    "......kwwddddddddddddwwkd.......",
    "......kwwwwwwwwwwwwwwwwkd.......",
    "......kwwwwwwwwwwwwwwwwkd.......",
    "......kwwdddddddwwwwwwwkd.......",
    "......kwwwwwwwwwwwwwwrrrd.......",
    "......kwwwwwwwwwwwwrrrRrrr......",
    "......kwwwwwwwwwwwrRRRRRRRr.....",
    "......kwwwwwwwwwwrRRRRRRRRRr....",
    "......kwwwwwwwwwwrRRRRRRwwRr....",
    "......kwwwwwwwwwrrRwRRRwwRRrr...",
    "......kwwwwwwwwwrRRwwRwwRRRRr...",
    "......kwwwwwwwwwrrRRwwwRRRRrr...",
    "......kwwwwwwwwwwrRRRwRRRRRr....",
    "......kwwwwwwwwwwrRRRRRRRRRr....",
    "......kwwwwwwwwwwwrRRRRRRRr.....",
    "......wkwkwkwkwkwkwrrrRrrr......",
    "......k.k.k.k.k.k.k.krrrd.......",
    "................................",
    "................................",
    "................................"};
// clang-format on

QLabel* textLabel(QWidget* parent, const char* name, int x, int y, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->move(x, y);
    l->adjustSize();
    return l;
}

}  // namespace

void BevelPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect();
    qDrawShadePanel(&p, r, palette(), /*sunken=*/true, 1);
    qDrawShadePanel(&p, r.adjusted(1, 1, -1, -1), palette(), /*sunken=*/false, 1);
}

TAboutBox::TAboutBox(QWidget* parent) : EscapeProofDialog(parent) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Névjegy"));
    setWindowFlags(Qt::Dialog | kCloseBoxOnly);
    setFixedSize(kAboutClientSize);
    setFont(deskFont(11));
    useButtonFace(this);
    setAttribute(Qt::WA_QuitOnClose, false);

    Panel1 = new BevelPanel(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 281, 161);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setPixmap(QPixmap(kProgramIcon));
    ProgramIcon->setScaledContents(true);  // stretched to its frame
    ProgramIcon->setGeometry(8, 8, 65, 57);

    ProductName = textLabel(Panel1, "ProductName", 88, 16, QStringLiteral("Kestrelon"));
    Copyright = textLabel(Panel1, "Copyright", 8, 80, QStringLiteral("Készítette: a Tamarek fejlesztői"));
    Comments = textLabel(Panel1, "Comments", 8, 104, QStringLiteral("E-Mail: ugyfelszolgalat@tamarek.example"));

    // The button sits on the box below the panel.
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(111, 180, 75, 25);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &TAboutBox::OKButtonClick);
}

void TAboutBox::OKButtonClick() { accept(); }

}  // namespace tamarek::ui
