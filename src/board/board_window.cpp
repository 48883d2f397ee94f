#include "board/board_window.h"

#include "board/board_text.h"
#include "board/case_pane.h"
#include "board/folder_watch.h"
#include "board/journal_trouble.h"
#include "caselife/journal.h"
#include "store/errors.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace tamarek::board {

BoardWindow::BoardWindow(std::filesystem::path caseFile, caselife::CaseRules rules, caselife::WorkingCalendar calendar,
                         std::function<int()> today, QWidget* parent)
    : QMainWindow(parent) {
    setWindowTitle(kBoardTitle);
    table_ = new CaseTable(std::move(caseFile), std::move(rules), std::move(calendar), std::move(today), this);

    filter_ = new QComboBox;
    filter_->setObjectName(QStringLiteral("filter"));
    for (const BoardFilter f : kFilters) filter_->addItem(filterText(f), static_cast<int>(f));
    auto* filterLabel = new QLabel(QStringLiteral("&Nézet:"));
    filterLabel->setBuddy(filter_);
    search_ = new QLineEdit;
    search_->setObjectName(QStringLiteral("search"));
    search_->setPlaceholderText(QStringLiteral("ügyszám, név, telefonszám vagy cikkszám"));
    search_->setClearButtonEnabled(true);
    auto* searchLabel = new QLabel(QStringLiteral("&Keresés:"));
    searchLabel->setBuddy(search_);
    problem_ = new QLabel;
    problem_->setObjectName(QStringLiteral("boardProblem"));
    problem_->setStyleSheet(
        QStringLiteral("background: #fde2e2; color: #8a0000; border: 1px solid #d08080; padding: 6px;"));
    problem_->setWordWrap(true);
    problem_->hide();

    view_ = new QTableView;
    view_->setObjectName(QStringLiteral("cases"));
    view_->setModel(table_);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setTabKeyNavigation(false);
    view_->verticalHeader()->hide();
    // Every row is one line high: the view never measures a million rows.
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    view_->horizontalHeader()->setStretchLastSection(true);
    const int widths[kColumnCount] = {62, 84, 140, 110, 130, 120, 150, 130, 130};
    for (int c = 0; c < kColumnCount; ++c) view_->setColumnWidth(c, widths[c]);

    pane_ = new CasePane(*table_);
    auto* paneScroll = new QScrollArea;
    paneScroll->setWidget(pane_);
    paneScroll->setWidgetResizable(true);
    paneScroll->setFocusPolicy(Qt::NoFocus);

    auto* top = new QHBoxLayout;
    top->addWidget(filterLabel);
    top->addWidget(filter_);
    top->addSpacing(16);
    top->addWidget(searchLabel);
    top->addWidget(search_, 1);
    auto* splitter = new QSplitter;
    splitter->addWidget(view_);
    splitter->addWidget(paneScroll);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({1080, 520});
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addWidget(problem_);
    layout->addWidget(splitter, 1);
    setCentralWidget(central);
    counts_ = new QLabel;
    counts_->setObjectName(QStringLiteral("counts"));
    statusBar()->addWidget(counts_, 1);

    // Tab goes from the filter to the search, the table, then the steps.
    setTabOrder(filter_, search_);
    setTabOrder(search_, view_);
    setTabOrder(view_, pane_->stepButton(kSteps.front()));
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, search_, [this] {
        search_->setFocus();
        search_->selectAll();
    });

    connect(filter_, &QComboBox::currentIndexChanged, this, [this] {
        const std::optional<std::int64_t> shown = pane_->shownCase();
        table_->setFilter(static_cast<BoardFilter>(filter_->currentData().toInt()));
        if (shown) selectCase(*shown);
        showCounts();
    });
    // The search waits for a pause in the typing: each search reads the
    // whole case file, which a shop's file does in moments and a million
    // cases in a tenth of a second.
    searchTimer_ = new QTimer(this);
    searchTimer_->setSingleShot(true);
    searchTimer_->setInterval(kSearchPause);
    connect(search_, &QLineEdit::textChanged, searchTimer_, qOverload<>(&QTimer::start));
    connect(searchTimer_, &QTimer::timeout, this, &BoardWindow::search);
    // The pane follows the selection a moment later, once the table is
    // drawn: its history is one read of the journal, and a clerk moving
    // down the rows with the arrow keys sees only the case they stop at.
    paneTimer_ = new QTimer(this);
    paneTimer_->setSingleShot(true);
    paneTimer_->setInterval(0);
    connect(paneTimer_, &QTimer::timeout, this, &BoardWindow::showSelected);
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, paneTimer_, qOverload<>(&QTimer::start));
    connect(pane_, &CasePane::entryWritten, this, &BoardWindow::update);

    // The watch takes its first look before the files are read, so that a
    // save in between is one more change rather than a lost one.
    watch_ = new FolderWatch(table_->caseFile(), this);
    connect(watch_, &FolderWatch::changed, this, &BoardWindow::update);
    // A stop request ends the program even while a dialog is open.
    connect(watch_, &FolderWatch::stopRequested, qApp, &QCoreApplication::quit);
    reload();
    if (table_->rowCount() > 0) view_->selectRow(0);
    resize(1600, 900);
}

BoardWindow::~BoardWindow() = default;

void BoardWindow::reload() { read(true); }

void BoardWindow::update() { read(false); }

void BoardWindow::read(bool everything) {
    const std::optional<std::int64_t> shown = pane_->shownCase();
    // What is read now is not reported by the watch again.
    watch_->settle();
    if (everything)
        table_->reload();
    else
        table_->update();
    showTrouble();
    if (shown)
        selectCase(*shown, true);
    else
        pane_->showCase(std::nullopt);
    showCounts();
}

void BoardWindow::showTrouble() {
    const JournalTrouble& trouble = table_->trouble();
    problem_->setText(trouble.text);
    problem_->setVisible(bool(trouble));
}

void BoardWindow::search() {
    table_->setSearch(search_->text());
    if (table_->rowCount() > 0)
        view_->selectRow(0);
    else
        pane_->showCase(std::nullopt);  // nothing found: no case, no step
    showCounts();
}

void BoardWindow::selectCase(std::int64_t position, bool refresh) {
    if (const std::optional<int> row = table_->rowOf(position)) {
        view_->selectRow(*row);
        view_->scrollTo(table_->index(*row, 0));
    }
    // A case the filter leaves out stays in the pane until another is chosen.
    if (refresh || pane_->shownCase() != position)
        pane_->showCase(position < table_->caseCount() ? std::optional<std::int64_t>(position) : std::nullopt);
}

void BoardWindow::showSelected() {
    const QModelIndex current = view_->selectionModel()->currentIndex();
    if (!current.isValid() || current.row() >= table_->rowCount()) return;
    const std::int64_t position = table_->positionAt(current.row());
    if (pane_->shownCase() != position) pane_->showCase(position);
}

void BoardWindow::showCounts() {
    const BoardCounts& c = table_->counts();
    counts_->setText(QStringLiteral("Összesen %1 ügy · nyitott: %2 · lejárt: %3 · ma esedékes: %4 · szervizben: %5 · "
                                    "átvehető: %6 · lezárt: %7 · a táblában: %8")
                         .arg(c.all)
                         .arg(c.open)
                         .arg(c.overdue)
                         .arg(c.dueToday)
                         .arg(c.atService)
                         .arg(c.readyToCollect)
                         .arg(c.closed)
                         .arg(table_->rowCount()));
}

}  // namespace tamarek::board
