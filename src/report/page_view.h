// One page of the receipt on screen, at a zoom where 100 % is the paper's
// real size on this screen. Paints through paintPage() like every output.
#pragma once

#include "report/rendered_page.h"

#include <QWidget>

namespace tamarek::report {

class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    void setPage(const RenderedPage* page);
    void setZoomPercent(int percent);
    int zoomPercent() const { return zoom_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const RenderedPage* page_ = nullptr;
    int zoom_ = 100;
};

}  // namespace tamarek::report
