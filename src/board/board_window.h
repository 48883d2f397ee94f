// The case board's main window: the filter and the search field above the
// table of every case, the case pane beside it, the counts in the status
// bar. It follows the working folder: a case a desk saves or an entry
// another board adds shows within a second, the case shown staying shown.
#pragma once

#include "board/case_table.h"

#include <QMainWindow>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTimer;

namespace tamarek::board {

class CasePane;
class FolderWatch;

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

    // The pause in the typing after which the search runs.
    static constexpr int kSearchPause = 40;  // ms

    // Reads the files again, keeping the filter, the search and the case shown.
    void reload();
    // Reads what was added to them since.
    void update();
    // Shows the case in the table (when the filter and search hold it) and
    // in the pane, whose history is read again with `refresh`.
    void selectCase(std::int64_t position, bool refresh = false);

private:
    void read(bool everything);
    void search();
    void showSelected();
    void showCounts();
    void showTrouble();

    CaseTable* table_;
    QTableView* view_;
    CasePane* pane_;
    QComboBox* filter_;
    QLineEdit* search_;
    QLabel* problem_;
    QLabel* counts_;
    QTimer* paneTimer_;
    QTimer* searchTimer_;
    FolderWatch* watch_;
};

}  // namespace tamarek::board
