#include "report/page_view.h"

#include "report/page_painter.h"

#include <QPainter>

namespace tamarek::report {

PageView::PageView(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("pageView")); }

void PageView::setPage(const RenderedPage* page) {
    page_ = page;
    setFixedSize(sizeHint());
    update();
}

void PageView::setZoomPercent(int percent) {
    zoom_ = percent;
    setFixedSize(sizeHint());
    update();
}

QSize PageView::sizeHint() const {
    if (!page_) return QSize(1, 1);
    const double scale = zoom_ / 100.0 / kDotsPerInch;
    return QSize(qRound(page_->sizeDots.width() * scale * logicalDpiX()),
                 qRound(page_->sizeDots.height() * scale * logicalDpiY()));
}

void PageView::paintEvent(QPaintEvent*) {
    if (!page_) return;
    QPainter painter(this);
    paintPage(painter, *page_, QRectF(rect()));
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace tamarek::report
