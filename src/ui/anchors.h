// Anchors, as the form designer of the original desk defines them: a control
// keeps its distance from each edge of its container it is anchored to.
//
// - anchored left (right) only: keeps its distance from the left (right) edge;
// - anchored left and right: keeps both distances, so it stretches;
// - anchored to neither side: its centre keeps its share of the container's
//   width, so it drifts as the container grows.
// The same holds vertically with top and bottom. Distances and shares are
// taken against the container's size at design time (the window's minimum),
// not against the last size, so growing and shrinking back restores every
// control to its designed place exactly.
#pragma once

#include <QFlags>
#include <QObject>
#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

namespace tamarek::ui {

enum class Anchor {
    Left = 0x1,
    Top = 0x2,
    Right = 0x4,
    Bottom = 0x8,
};
Q_DECLARE_FLAGS(Anchors, Anchor)
Q_DECLARE_OPERATORS_FOR_FLAGS(Anchors)

inline constexpr Anchors kTopLeft = Anchors(Anchor::Left) | Anchor::Top;

// Where a control designed at `designed` inside a container of `designSize`
// goes when the container is `size`.
QRect anchoredRect(const QRect& designed, const QSize& designSize, const QSize& size, Anchors anchors);

// Keeps the anchored children of one container in place: add each child at
// its designed geometry, and every resize of the container moves them.
// Children not added are left alone.
class AnchorLayout : public QObject {
public:
    AnchorLayout(QWidget* container, QSize designSize);

    // Places `child` at `designed` now and anchors it from then on.
    void add(QWidget* child, const QRect& designed, Anchors anchors = kTopLeft);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();

    struct Entry {
        QWidget* widget;
        QRect designed;
        Anchors anchors;
    };
    QWidget* container_;
    QSize designSize_;
    std::vector<Entry> entries_;
};

}  // namespace tamarek::ui
