// The case board's main window: the filter and the search field above the
// table of every case, the case pane beside it, the counts in the status
// bar. It follows the working folder: a case a desk saves or an entry
// another board adds shows within a second, the case shown staying shown.
#pragma once

#include "board/case_table.h"

#include <QComboBox>
#include <QDate>
#include <QMainWindow>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QDateEdit;
class QLabel;
class QPushButton;
class QSplitter;
class QLineEdit;
class QTableView;
class QTimer;

namespace tamarek::board {

class CasePane;
class FolderWatch;

// A selector whose names are read only when the clerk first opens it (the
// services and the clerks are a read of the whole journal).
class LazyBox : public QComboBox {
    Q_OBJECT
public:
    explicit LazyBox(std::function<QStringList()> fill) : fill_(std::move(fill)) {}
    void fill();
    void showPopup() override;

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    std::function<QStringList()> fill_;
    bool filled_ = false;
};

class BoardWindow : public QMainWindow {
    Q_OBJECT
public:
    BoardWindow(std::filesystem::path caseFile, caselife::CaseRules rules, caselife::WorkingCalendar calendar,
                std::function<int()> today, QWidget* parent = nullptr);
    ~BoardWindow() override;

    CaseTable& table() { return *table_; }
    CasePane& pane() { return *pane_; }
    QTableView* view() const { return view_; }
    QComboBox* filterBox() const { return filter_; }
    QLineEdit* searchField() const { return search_; }
    QLabel* countsLabel() const { return counts_; }
    QLabel* problemLabel() const { return problem_; }
    QComboBox* claimFilter() const { return claim_; }
    LazyBox* partnerFilter() const { return partner_; }
    LazyBox* clerkFilter() const { return clerk_; }
    QComboBox* dateOfFilter() const { return dateOf_; }
    QDateEdit* fromDay() const { return from_; }
    QDateEdit* toDay() const { return to_; }
    QSplitter* splitter() const { return splitter_; }
    // The day a date field shows as "bármikor".
    inline static const QDate kAnyDay = QDate(2000, 1, 1);

    // Writes the table as shown to a workbook; false (after saying why) when
    // it cannot.
    bool exportTo(const QString& file);

    // How long after a key the search that reads the case file runs.
    static constexpr int kSearchPause = 30;  // ms

    // Reads the files again, keeping the filter, the search and the case shown.
    void reload();
    // Reads what was added to them since.
    void update();
    // Shows the case in the table (when the filter and search hold it) and
    // in the pane, whose history is read again with `refresh`.
    void selectCase(std::int64_t position, bool refresh = false);

private:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void fitColumns();
    void read(bool everything);
    void narrow();
    void search();
    void showSelected();
    void showCounts();
    void showTrouble();

    CaseTable* table_;
    QTableView* view_;
    CasePane* pane_;
    QComboBox* filter_;
    QLineEdit* search_;
    QComboBox* claim_;
    LazyBox* partner_;
    LazyBox* clerk_;
    QComboBox* dateOf_;
    QDateEdit* from_;
    QDateEdit* to_;
    QPushButton* exportButton_;
    QSplitter* splitter_;
    QLabel* problem_;
    QLabel* counts_;
    QLabel* calendarNote_;
    QTimer* paneTimer_;
    QTimer* searchTimer_;
    FolderWatch* watch_;
};

}  // namespace tamarek::board
