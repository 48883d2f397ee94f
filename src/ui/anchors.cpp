#include "ui/anchors.h"

#include <QEvent>
#include <QWidget>

namespace tamarek::ui {
namespace {

// a * b / c rounded to the nearest whole number, halves away from zero, as
// the form library scales the centre of a control anchored to neither side.
int mulDiv(int a, int b, int c) {
    const long long p = static_cast<long long>(a) * b;
    const long long q = c;
    const long long r = (p >= 0 ? p + q / 2 : p - q / 2) / q;
    return static_cast<int>(r);
}

// One axis: start and length of the control, length of the container.
struct Span {
    int start;
    int length;
};

Span place(Span designed, int designLength, int length, bool nearEdge, bool farEdge) {
    const int farDistance = designLength - (designed.start + designed.length);
    if (nearEdge && farEdge) return {designed.start, length - farDistance - designed.start};
    if (farEdge) return {length - farDistance - designed.length, designed.length};
    if (nearEdge) return designed;
    const int centre = designed.start + designed.length / 2;
    return {mulDiv(centre, length, designLength) - designed.length / 2, designed.length};
}

}  // namespace

QRect anchoredRect(const QRect& designed, const QSize& designSize, const QSize& size, Anchors anchors) {
    if (designSize.width() <= 0 || designSize.height() <= 0) return designed;
    const Span x = place({designed.x(), designed.width()}, designSize.width(), size.width(),
                         anchors.testFlag(Anchor::Left), anchors.testFlag(Anchor::Right));
    const Span y = place({designed.y(), designed.height()}, designSize.height(), size.height(),
                         anchors.testFlag(Anchor::Top), anchors.testFlag(Anchor::Bottom));
    return QRect(x.start, y.start, x.length, y.length);
}

AnchorLayout::AnchorLayout(QWidget* container, QSize designSize)
    : QObject(container), container_(container), designSize_(designSize) {
    container->installEventFilter(this);
}

void AnchorLayout::add(QWidget* child, const QRect& designed, Anchors anchors) {
    entries_.push_back({child, designed, anchors});
    child->setGeometry(anchoredRect(designed, designSize_, container_->size(), anchors));
}

bool AnchorLayout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == container_ && event->type() == QEvent::Resize) apply();
    return false;
}

void AnchorLayout::apply() {
    const QSize size = container_->size();
    for (const Entry& e : entries_) e.widget->setGeometry(anchoredRect(e.designed, designSize_, size, e.anchors));
}

}  // namespace tamarek::ui
