// The main window in the desk's own font: every control's place at the
// window's smallest size, the labels' texts and sizes ending before their
// inputs, the buttons and the menu; and every control that asks for the
// desk's font getting it.
#include "desk_window.h"

#include "ui/claim_box.h"
#include "ui/look.h"

#include <QAction>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

using namespace tamarek;
using namespace tamarek::ui;
using namespace tamarek::uitest;

class MainWindowFontsTest : public QObject {
    Q_OBJECT

private slots:
    void layoutAtMinimumSize();
    void everyControlGetsTheFontItAsksFor();
};

void MainWindowFontsTest::layoutAtMinimumSize() {
    WorkDir dir;
    DeskWindows desk;
    TForm1& w = *desk.form;
    QCOMPARE(w.centralWidget()->size(), kMainClientSize);

    const struct {
        const char* name;
        QRect rect;
    } places[] = {
        {"editid", {152, 24, 121, 21}},
        {"Editn", {152, 64, 337, 21}},
        {"Editc", {152, 112, 337, 21}},
        {"Editt", {152, 160, 337, 21}},
        {"Editmegnev", {152, 200, 337, 21}},
        {"Editaru", {152, 248, 337, 21}},
        {"Editsku", {152, 296, 337, 21}},
        {"Editvasido", {152, 344, 337, 21}},
        {"Editd", {152, 392, 137, 21}},
        {"hiba", {152, 464, 337, 97}},
        {"CB1", {696, 24, 153, 21}},
        {"ment", {952, 33, 118, 33}},
        {"torol", {955, 96, 113, 33}},
        {"kilep", {944, 545, 118, 36}},
        {"print", {941, 474, 121, 33}},
        {"keres", {941, 418, 121, 33}},
        {"MonthCalendar1", {912, 224, 177, 153}},
        {"SB1", {0, 656, 1120, 25}},
        {"Bevel1", {16, 16, 537, 569}},
        {"Bevel3", {568, 16, 313, 193}},
        {"Bevel4", {920, 16, 169, 193}},
        {"Bevel2", {917, 394, 169, 209}},
    };
    for (const auto& p : places) {
        QWidget* c = control(w, p.name);
        QVERIFY2(c, p.name);
        QCOMPARE(c->geometry(), p.rect);
    }

    const struct {
        const char* name;
        QPoint at;
        const char* caption;
        int pixels;
    } labels[] = {
        {"Label9", {96, 24}, "Sorszám:", 13},
        {"Label1", {120, 64}, "Név", 13},
        {"Label2", {120, 112}, "Cím", 13},
        {"Label3", {64, 160}, "Telefonszám", 13},
        {"Label8", {64, 200}, "Megnevezés", 13},
        {"Label4", {64, 248}, "A termék ára", 13},
        {"Label5", {112, 296}, "SKU", 13},
        {"Label7", {24, 344}, "Vásárlás időpomtja:", 13},
        {"datumlabel", {48, 392}, "Leadás dátuma", 13},
        {"Label6", {64, 464}, "Hiba leirása", 13},
        {"Label10", {592, 24}, "A  fogyasztó igénye:", 11},
    };
    for (const auto& l : labels) {
        auto* label = qobject_cast<QLabel*>(control(w, l.name));
        QVERIFY2(label, l.name);
        QCOMPARE(label->pos(), l.at);
        QCOMPARE(label->text(), QString::fromUtf8(l.caption));
        QCOMPARE(QFontInfo(label->font()).pixelSize(), l.pixels);
        // Every label ends before the input to its right begins.
        const int inputLeft = label->objectName() == "Label10" ? 696 : 152;
        QVERIFY2(label->x() + label->sizeHint().width() <= inputLeft, l.name);
    }
    QCOMPARE(QFontInfo(w.Editn->font()).pixelSize(), 11);

    const struct {
        QPushButton* button;
        const char* caption;
    } buttons[] = {{w.ment, "Mentés"},
                   {w.torol, "Új hozzáadás"},
                   {w.kilep, "Bezár"},
                   {w.print, "Nyomtatás"},
                   {w.keres, "Keresés"}};
    for (const auto& b : buttons) QCOMPARE(b.button->text(), QString::fromUtf8(b.caption));

    QStringList items;
    for (int i = 0; i < w.CB1->count(); ++i) items << w.CB1->itemText(i);
    QCOMPARE(items, (QStringList{"Csere", "Visszavétel", "Szervizbe átvétel"}));
    QVERIFY(w.CB1->isEditable());

    QVERIFY(w.SB1->isSizeGripEnabled());
    QCOMPARE(w.SB1Panel->width() > 1000, true);  // the one panel spans the bar

    // The menu: File with its three items, then "Névjegy" on the bar itself.
    const QList<QAction*> bar = w.menuBar()->actions();
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar[0]->text(), QStringLiteral("File"));
    QCOMPARE(bar[0]->menu(), w.File1);
    QCOMPARE(bar[1], w.Nvjegy1);
    QCOMPARE(w.Nvjegy1->text(), QStringLiteral("Névjegy"));
    QStringList fileItems;
    for (QAction* a : w.File1->actions()) fileItems << a->objectName() + '=' + a->text();
    QCOMPARE(fileItems, (QStringList{"Mvkeresse1=Név keresése", "allz1=Tallóz", "Exit1=Exit"}));
}

// The layout was measured in the desk's own font; where the machine lacks it,
// the font engine quietly puts another in its place, wider, and the labels run
// into their inputs. So every control that asks for the desk's font must get
// it. (The drop-down menus are windows of their own and keep Qt's font.)
void MainWindowFontsTest::everyControlGetsTheFontItAsksFor() {
    WorkDir dir;
    DeskWindows desk;
    const QString deskFamily = deskFont(11).families().value(0);
    QCOMPARE(desk.form->font().families().value(0), deskFamily);
    QStringList wrong;
    int asking = 0;
    for (QWidget* window : {static_cast<QWidget*>(desk.form.get()), static_cast<QWidget*>(desk.browse.get()),
                            static_cast<QWidget*>(desk.about.get())}) {
        QList<QWidget*> widgets = window->findChildren<QWidget*>();
        widgets.prepend(window);
        for (QWidget* w : widgets) {
            const QFont asked = w->font();
            const QString family = asked.families().value(0, asked.family());
            const QString got = QFontInfo(asked).family();
            if (family != deskFamily) continue;
            ++asking;
            if (got != family)
                wrong << QStringLiteral("%1 %2: asked %3, got %4")
                             .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), family, got);
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 controls, among them\n").arg(wrong.size()) +
                                         wrong.mid(0, 5).join(QLatin1Char('\n'))));
    QVERIFY2(asking > 30, qPrintable(QString::number(asking)));  // the windows' controls, not a stray few
}

QTEST_MAIN(MainWindowFontsTest)
#include "main_window_fonts_test.moc"
