// Anchors: where a control goes when its container grows or shrinks back.
#include "ui/anchors.h"

#include <QWidget>
#include <QtTest>

using namespace tamarek::ui;

Q_DECLARE_METATYPE(tamarek::ui::Anchors)

class AnchorsTest : public QObject {
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
    void layoutFollowsResizesAndReturnsHome();
};

void AnchorsTest::placement_data() {
    QTest::addColumn<QRect>("designed");
    QTest::addColumn<Anchors>("anchors");
    QTest::addColumn<QSize>("designSize");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("expected");
    const Anchors left = Anchor::Left, top = Anchor::Top, right = Anchor::Right, bottom = Anchor::Bottom;
    // Mostly designed in a container the size of the main window's client area.
    const QSize main(1120, 681);
    QTest::newRow("top left stays") << QRect(152, 64, 337, 21) << (left | top) << main << QSize(1500, 900)
                                    << QRect(152, 64, 337, 21);
    QTest::newRow("right and bottom follow the corner")
        << QRect(944, 545, 118, 36) << (right | bottom) << main << QSize(1500, 900) << QRect(1324, 764, 118, 36);
    QTest::newRow("top and right follow the right edge")
        << QRect(955, 96, 113, 33) << (top | right) << main << QSize(1500, 900) << QRect(1335, 96, 113, 33);
    QTest::newRow("top and bottom stretch")
        << QRect(16, 16, 537, 569) << (left | top | bottom) << main << QSize(1500, 900) << QRect(16, 16, 537, 788);
    QTest::newRow("left, right and bottom stretch along the bottom")
        << QRect(0, 656, 1120, 25) << (left | right | bottom) << main << QSize(1500, 900) << QRect(0, 875, 1500, 25);
    // Right only: the vertical centre (33 + 16 = 49) keeps its share of the
    // height: 49 * 900 / 681 = 64.76, rounded to 65, less half the height.
    QTest::newRow("right only: centre keeps its share of the height")
        << QRect(952, 33, 118, 33) << Anchors(right) << main << QSize(1500, 900) << QRect(1332, 49, 118, 33);
    // 224 + 76 = 300; 300 * 700 / 681 = 308.37 -> 308, less 76.
    QTest::newRow("right only, the calendar, a little taller")
        << QRect(912, 224, 177, 153) << Anchors(right) << main << QSize(1120, 700) << QRect(912, 232, 177, 153);
    // No anchor on either axis, in a 100 x 100 container: both centres keep
    // their shares. Halves round away from zero: 60 * 150 / 100 = 90 exactly;
    // 15 * 110 / 100 = 16.5 -> 17.
    QTest::newRow("no anchors: both centres keep their shares")
        << QRect(50, 10, 20, 10) << Anchors() << QSize(100, 100) << QSize(150, 110) << QRect(80, 12, 20, 10);
    QTest::newRow("design size gives the designed place")
        << QRect(952, 33, 118, 33) << Anchors(right) << main << main << QRect(952, 33, 118, 33);
}

void AnchorsTest::placement() {
    QFETCH(QRect, designed);
    QFETCH(Anchors, anchors);
    QFETCH(QSize, designSize);
    QFETCH(QSize, size);
    QFETCH(QRect, expected);
    QCOMPARE(anchoredRect(designed, designSize, size, anchors), expected);
}

void AnchorsTest::layoutFollowsResizesAndReturnsHome() {
    QWidget container;
    container.resize(200, 100);
    auto* corner = new QWidget(&container);
    auto* free = new QWidget(&container);
    AnchorLayout layout(&container, QSize(200, 100));
    layout.add(corner, QRect(150, 70, 40, 20), Anchors(Anchor::Right) | Anchor::Bottom);
    layout.add(free, QRect(10, 10, 30, 30));
    QCOMPARE(corner->geometry(), QRect(150, 70, 40, 20));
    container.show();  // a hidden widget hears of its resizes only when shown

    container.resize(333, 177);
    QCOMPARE(corner->geometry(), QRect(283, 147, 40, 20));
    QCOMPARE(free->geometry(), QRect(10, 10, 30, 30));
    // Back to the design size: every control is exactly where it was drawn.
    container.resize(200, 100);
    QCOMPARE(corner->geometry(), QRect(150, 70, 40, 20));
}

QTEST_MAIN(AnchorsTest)
#include "anchors_test.moc"
