// The clerk's month calendar on the main window: a month grid with a "today"
// line under it, as the desk's calendar has always shown. Nothing in the
// program reads or sets it; it is there to be looked at.
#pragma once

#include <QDate>
#include <QWidget>

class QCalendarWidget;
class QLabel;

namespace tamarek::ui {

class MonthCalendar : public QWidget {
public:
    // `todayLine` is the text of the line under the grid ("Ma: <date>").
    MonthCalendar(QDate selected, QDate today, const QString& todayLine, QWidget* parent = nullptr);

    QCalendarWidget* grid() const { return grid_; }
    QLabel* todayLine() const { return todayLine_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCalendarWidget* grid_;
    QLabel* todayLine_;
};

}  // namespace tamarek::ui
