// What the clerk sees, read off the window's own pixels: each input shows the
// text it holds, and the calendar shows all seven day columns. A font the platform lacks can leave
// a field blank while its value is there, which no check of the value sees.
#include "desk_window.h"

#include "ui/claim_box.h"
#include "ui/dialogs.h"
#include "ui/month_calendar.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest>

using namespace tamarek;
using namespace tamarek::ui;
using namespace tamarek::uitest;

namespace {

// The pixels of `image` inside `area` that differ clearly from its
// background (the colour of the area's first pixel).
int inkPixels(const QImage& image, const QRect& area) {
    const QRect r = area.intersected(image.rect());
    if (r.isEmpty()) return 0;
    const QColor background = image.pixelColor(r.topLeft());
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int diff = std::abs(c.red() - background.red()) + std::abs(c.green() - background.green()) +
                             std::abs(c.blue() - background.blue());
            if (diff > 150) ++ink;
        }
    return ink;
}

// The ink of the text a widget shows: the pixels that clearly change between
// its picture without the text and with it (the frame, a caret or a
// drop-down arrow are in both).
int textInk(QWidget* w, const std::function<void(const QString&)>& show, const QString& text) {
    show(QString());
    const QImage empty = w->grab().toImage();
    show(text);
    const QImage full = w->grab().toImage();
    int ink = 0;
    for (int y = 0; y < std::min(empty.height(), full.height()); ++y)
        for (int x = 0; x < std::min(empty.width(), full.width()); ++x) {
            const QColor a = empty.pixelColor(x, y), b = full.pixelColor(x, y);
            if (std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) > 150)
                ++ink;
        }
    return ink;
}

// "Kovács Éva" with the accented capital, in every field alike.
const QString kShown = QStringLiteral("Kovács Éva 12");
// Fewer differing pixels than this is no readable text at 11 pixels.
constexpr int kReadable = 40;

}  // namespace

class ShownTextTest : public QObject {
    Q_OBJECT
private slots:
    void everyInputShowsItsText();
    void theSearchInputShowsItsText();
    void theCalendarShowsSevenDayColumns();
};

void ShownTextTest::everyInputShowsItsText() {
    WorkDir dir;
    DeskWindows desk;
    TForm1& w = *desk.form;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    for (QLineEdit* e :
         {w.editid, w.Editn, w.Editc, w.Editt, w.Editmegnev, w.Editaru, w.Editsku, w.Editvasido, w.Editd}) {
        const int ink = textInk(
            e, [e](const QString& t) { e->setText(t); }, kShown);
        QVERIFY2(ink >= kReadable,
                 qPrintable(QStringLiteral("%1 shows %2 pixels of text").arg(e->objectName()).arg(ink)));
    }
    QLineEdit* claim = w.CB1->lineEdit();
    QVERIFY(claim);
    const int claimInk = textInk(
        w.CB1, [claim](const QString& t) { claim->setText(t); }, kShown);
    QVERIFY2(claimInk >= kReadable, qPrintable(QStringLiteral("the claim box shows %1 pixels of text").arg(claimInk)));
    // The multi-line fault box, for comparison: it draws through another path.
    QPlainTextEdit* fault = w.findChild<QPlainTextEdit*>();
    QVERIFY(fault);
    const int faultInk = textInk(
        fault, [fault](const QString& t) { fault->setPlainText(t); }, kShown);
    QVERIFY2(faultInk >= kReadable, qPrintable(QStringLiteral("the fault box shows %1 pixels of text").arg(faultInk)));
}

void ShownTextTest::theSearchInputShowsItsText() {
    TextInputDialog dialog(QStringLiteral("Keresés"), QStringLiteral("Név:"), QString());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit* e = dialog.edit();
    const int ink = textInk(
        e, [e](const QString& t) { e->setText(t); }, kShown);
    QVERIFY2(ink >= kReadable, qPrintable(QStringLiteral("the search input shows %1 pixels of text").arg(ink)));
}

void ShownTextTest::theCalendarShowsSevenDayColumns() {
    WorkDir dir;
    DeskWindows desk;
    TForm1& w = *desk.form;
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* view = w.MonthCalendar1->grid()->findChild<QTableView*>();
    QVERIFY(view);
    const QImage image = view->viewport()->grab().toImage();
    const int firstDayColumn = view->isColumnHidden(0) ? 1 : 0;
    int shown = 0;
    for (int c = firstDayColumn; c < view->model()->columnCount(); ++c) {
        const int left = view->columnViewportPosition(c);
        const int width = view->columnWidth(c);
        // Whole within the view, and with a day's number drawn in it.
        if (left < 0 || width <= 0 || left + width > view->viewport()->width()) continue;
        if (inkPixels(image, QRect(left, 0, width, image.height())) > 0) ++shown;
    }
    QCOMPARE(shown, 7);
}

QTEST_MAIN(ShownTextTest)
#include "shown_text_test.moc"
