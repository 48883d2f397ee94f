#include "ui/month_calendar.h"

#include "ui/look.h"

#include <QCalendarWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <QTextCharFormat>

namespace tamarek::ui {
namespace {
constexpr int kTodayLineHeight = 16;
}

MonthCalendar::MonthCalendar(QDate selected, QDate today, const QString& todayLine, QWidget* parent) : QWidget(parent) {
    grid_ = new QCalendarWidget(this);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setFont(deskFont(10));
    // Month and day names in Hungarian, whatever the machine's locale is.
    grid_->setLocale(QLocale(QLocale::Hungarian, QLocale::Hungary));
    grid_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    grid_->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    // The day names need a size smaller still to fit a column a seventh of
    // the calendar's width.
    QTextCharFormat header = grid_->headerTextFormat();
    header.setFont(deskFont(9));
    grid_->setHeaderTextFormat(header);
    // The seven day columns share the calendar's width: no column may ask
    // for more than its seventh, which the style's smallest header section
    // does on Windows (a wide one there), pushing four days out of sight.
    if (auto* days = grid_->findChild<QTableView*>()) days->horizontalHeader()->setMinimumSectionSize(1);
    grid_->setSelectedDate(selected);
    grid_->setCurrentPage(selected.year(), selected.month());
    // Today is circled on the desk's calendar; here it is set in bold red so
    // the clerk finds it on the grid as well as on the line below.
    QTextCharFormat todayFormat;
    todayFormat.setFontWeight(QFont::Bold);
    todayFormat.setForeground(Qt::darkRed);
    grid_->setDateTextFormat(today, todayFormat);
    setFocusProxy(grid_);

    todayLine_ = new QLabel(todayLine, this);
    todayLine_->setObjectName(QStringLiteral("todayLine"));
    todayLine_->setTextFormat(Qt::PlainText);
    todayLine_->setFont(deskFont(11, true));
    todayLine_->setAlignment(Qt::AlignCenter);
}

void MonthCalendar::resizeEvent(QResizeEvent*) {
    grid_->setGeometry(0, 0, width(), height() - kTodayLineHeight);
    todayLine_->setGeometry(0, height() - kTodayLineHeight, width(), kTodayLineHeight);
}

}  // namespace tamarek::ui
