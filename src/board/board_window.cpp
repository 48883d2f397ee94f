#include "board/board_window.h"

#include "board/board_text.h"
#include "board/case_pane.h"
#include "board/folder_watch.h"
#include "board/journal_trouble.h"
#include "board/table_export.h"
#include "caselife/journal.h"
#include "store/errors.h"
#include "store/path_text.h"

#include <QApplication>
#include <QEvent>

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSettings>
#include <QShortcut>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <array>

namespace tamarek::board {

namespace {

// Where the window's size, its columns and its splitter are kept between starts.
QSettings boardSettings() { return QSettings(QStringLiteral("Tamarek"), kBoardTitle); }

}  // namespace

void LazyBox::fill() {
    if (filled_ || !fill_) return;
    filled_ = true;
    const QString current = currentData().toString();
    for (const QString& name : fill_())
        if (findData(name) < 0) addItem(name, name);
    setCurrentIndex(std::max(0, findData(current)));
}

void LazyBox::showPopup() {
    fill();
    QComboBox::showPopup();
}

void LazyBox::focusInEvent(QFocusEvent* event) {
    fill();
    QComboBox::focusInEvent(event);
}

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
    search_->setPlaceholderText(QStringLiteral("ügyszám, név, telefonszám, cikkszám, termék vagy cím"));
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
    // Spare width goes to the name, the product and the state.
    QHeaderView* header = view_->horizontalHeader();
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(48);
    const int widths[kColumnCount] = {62, 84, 140, 110, 130, 120, 150, 130, 130};
    for (int c = 0; c < kColumnCount; ++c) view_->setColumnWidth(c, widths[c]);
    view_->viewport()->installEventFilter(this);
    // A click on a header sorts by it; the file's order, newest first, until then.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setSortIndicatorShown(true);
    view_->setSortingEnabled(true);

    // The narrower filters, in a row of their own.
    claim_ = new QComboBox;
    claim_->setObjectName(QStringLiteral("claimFilter"));
    claim_->addItem(QStringLiteral("mind"), QString());
    for (const QString& c : table_->claims()) claim_->addItem(c, c);
    partner_ = new LazyBox([this] { return table_->partners(); });
    partner_->setObjectName(QStringLiteral("partnerFilter"));
    partner_->addItem(QStringLiteral("mind"), QString());
    clerk_ = new LazyBox([this] { return table_->clerks(); });
    clerk_->setObjectName(QStringLiteral("clerkFilter"));
    clerk_->addItem(QStringLiteral("mind"), QString());
    dateOf_ = new QComboBox;
    dateOf_->setObjectName(QStringLiteral("dateOf"));
    dateOf_->addItem(QStringLiteral("átvétel"), static_cast<int>(NarrowFilter::DateOf::DropOff));
    dateOf_->addItem(QStringLiteral("következő határidő"), static_cast<int>(NarrowFilter::DateOf::NextDeadline));
    for (QDateEdit** edit : {&from_, &to_}) {
        *edit = new QDateEdit;
        (*edit)->setCalendarPopup(true);
        (*edit)->setDisplayFormat(QStringLiteral("yyyy.MM.dd."));
        // The earliest day stands for "any".
        (*edit)->setMinimumDate(kAnyDay);
        (*edit)->setSpecialValueText(QStringLiteral("bármikor"));
        (*edit)->setDate(kAnyDay);
    }
    from_->setObjectName(QStringLiteral("fromDay"));
    to_->setObjectName(QStringLiteral("toDay"));
    exportButton_ = new QPushButton(QStringLiteral("E&xportálás…"));
    exportButton_->setObjectName(QStringLiteral("export"));
    exportButton_->setAutoDefault(false);
    exportButton_->setToolTip(QStringLiteral("A tábla a szűrőkkel és a rendezéssel együtt, Excel-munkafüzetbe"));
    auto* narrow = new QHBoxLayout;
    auto labelled = [&](const QString& text, QWidget* w) {
        auto* l = new QLabel(text);
        l->setBuddy(w);
        narrow->addWidget(l);
        narrow->addWidget(w);
    };
    labelled(QStringLiteral("&Igény:"), claim_);
    labelled(QStringLiteral("Sz&erviz:"), partner_);
    labelled(QStringLiteral("Munk&atárs:"), clerk_);
    labelled(QStringLiteral("&Dátum:"), dateOf_);
    narrow->addWidget(from_);
    narrow->addWidget(new QLabel(QStringLiteral("–")));
    narrow->addWidget(to_);
    narrow->addStretch(1);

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
    top->addWidget(exportButton_);
    auto* splitter = new QSplitter;
    splitter->addWidget(view_);
    splitter->addWidget(paneScroll);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({1080, 520});
    splitter->setObjectName(QStringLiteral("splitter"));
    splitter_ = splitter;
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(top);
    layout->addLayout(narrow);
    layout->addWidget(problem_);
    // The calendar's note, in a line of its own above the table: in the
    // status bar its words were cut where they wrapped.
    calendarNote_ = new QLabel;
    calendarNote_->setObjectName(QStringLiteral("calendarNote"));
    calendarNote_->setWordWrap(true);
    calendarNote_->setStyleSheet(QStringLiteral("color: #6a4a00; padding: 2px 0;"));
    calendarNote_->hide();
    layout->addWidget(calendarNote_);
    layout->addWidget(splitter, 1);
    setCentralWidget(central);
    counts_ = new QLabel;
    counts_->setObjectName(QStringLiteral("counts"));
    // The counts never widen the window past a small screen.
    counts_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusBar()->addWidget(counts_, 1);

    // Tab goes from the view to the search, the narrower filters, the
    // table, then the steps.
    const std::array<QWidget*, 10> order = {filter_, search_, claim_, partner_,      clerk_,
                                            dateOf_, from_,   to_,    exportButton_, view_};
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    setTabOrder(view_, pane_->stepButton(kSteps.front()));
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, search_, [this] {
        search_->setFocus();
        search_->selectAll();
    });

    connect(filter_, &QComboBox::currentIndexChanged, this, [this] {
        const std::optional<std::int64_t> shown = pane_->shownCase();
        const auto filter = static_cast<BoardFilter>(filter_->currentData().toInt());
        table_->setFilter(filter);
        // The late ones open with the most overdue first.
        if (filter == BoardFilter::Overdue) view_->sortByColumn(static_cast<int>(Column::DaysLeft), Qt::AscendingOrder);
        if (shown) selectCase(*shown);
        showCounts();
    });
    for (QComboBox* box : {claim_, static_cast<QComboBox*>(partner_), static_cast<QComboBox*>(clerk_), dateOf_}) {
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(box == dateOf_ ? 12 : 10);
        connect(box, &QComboBox::currentIndexChanged, this, &BoardWindow::narrow);
    }
    for (QDateEdit* edit : {from_, to_}) connect(edit, &QDateEdit::dateChanged, this, &BoardWindow::narrow);
    connect(exportButton_, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getSaveFileName(this, QStringLiteral("A tábla exportálása"),
                                                          QDir::current().filePath(QStringLiteral("ugyek.xlsx")),
                                                          QStringLiteral("Excel-munkafüzet (*.xlsx)"));
        if (!file.isEmpty()) exportTo(file);
    });
    // A search that reads the case file (a shop's file in moments, a
    // million cases in a tenth of a second) runs kSearchPause after the
    // first key it has not seen, however fast the clerk goes on typing; a
    // text that only narrows the search shown looks at the cases in the
    // table and runs at once. So the letters typed while the file is read
    // narrow what it found, and the last key is answered at once.
    searchTimer_ = new QTimer(this);
    searchTimer_->setSingleShot(true);
    searchTimer_->setInterval(kSearchPause);
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (table_->narrowsTo(text)) {
            searchTimer_->stop();
            search();
        } else if (!searchTimer_->isActive()) {
            searchTimer_->start();
        }
    });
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

    // The window as it was left, else fitted to the screen.
    const QSettings settings = boardSettings();
    if (!restoreGeometry(settings.value(QStringLiteral("ablak")).toByteArray())) {
        const QRect free = screen() ? screen()->availableGeometry() : QRect(0, 0, 1600, 900);
        resize(std::min(1600, free.width()), std::min(900, free.height()));
    }
    header->restoreState(settings.value(QStringLiteral("oszlopok")).toByteArray());
    splitter->restoreState(settings.value(QStringLiteral("elvalaszto")).toByteArray());
}

BoardWindow::~BoardWindow() = default;

bool BoardWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_->viewport() && event->type() == QEvent::Resize) fitColumns();
    return QMainWindow::eventFilter(watched, event);
}

void BoardWindow::fitColumns() {
    // The name, the product and the state share the width the other
    // columns leave; on a narrow screen they keep their own and the table
    // scrolls.
    constexpr std::array<std::pair<Column, int>, 3> kWide = {
        {{Column::Name, 140}, {Column::Product, 130}, {Column::State, 150}}};
    QHeaderView* header = view_->horizontalHeader();
    int spare = view_->viewport()->width();
    for (int c = 0; c < kColumnCount; ++c) {
        const bool wide = std::any_of(kWide.begin(), kWide.end(), [c](const auto& w) { return int(w.first) == c; });
        if (!wide) spare -= header->sectionSize(c);
    }
    for (const auto& [column, base] : kWide) spare -= base;
    const int share = std::max(0, spare) / 3;
    for (const auto& [column, base] : kWide) header->resizeSection(static_cast<int>(column), base + share);
}

void BoardWindow::closeEvent(QCloseEvent* event) {
    QSettings settings = boardSettings();
    settings.setValue(QStringLiteral("ablak"), saveGeometry());
    settings.setValue(QStringLiteral("oszlopok"), view_->horizontalHeader()->saveState());
    settings.setValue(QStringLiteral("elvalaszto"), splitter_->saveState());
    QMainWindow::closeEvent(event);
}

void BoardWindow::narrow() {
    NarrowFilter n;
    n.claim = claim_->currentData().toString();
    n.partner = partner_->currentData().toString();
    n.clerk = clerk_->currentData().toString();
    n.dateOf = static_cast<NarrowFilter::DateOf>(dateOf_->currentData().toInt());
    const auto dayOf = [](const QDate& d) {
        return d <= kAnyDay ? caselife::kNoDay : static_cast<std::int32_t>(QDate(1899, 12, 30).daysTo(d));
    };
    n.fromDay = dayOf(from_->date());
    n.toDay = dayOf(to_->date());
    const std::optional<std::int64_t> shown = pane_->shownCase();
    table_->setNarrow(n);
    if (shown) selectCase(*shown);
    showCounts();
}

bool BoardWindow::exportTo(const QString& file) {
    try {
        exportTable(*table_, textPath(file));
        statusBar()->showMessage(QStringLiteral("A tábla %1 ügye a(z) %2 munkafüzetbe került.")
                                     .arg(table_->rowCount())
                                     .arg(QFileInfo(file).fileName()),
                                 10000);
        return true;
    } catch (const Error& e) {
        QMessageBox::warning(this, kBoardTitle, QStringLiteral("A tábla nem exportálható: %1").arg(hungarianError(e)));
        return false;
    }
}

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
    // Said once, while deadlines from today run into a year whose moved
    // working days are not known.
    const bool calendarShort = caselife::calendarShortOf(table_->rules(), table_->calendar(), table_->today());
    calendarNote_->setText(calendarShort ? QStringLiteral("A %1 utáni határidők csak a munkaszüneti napokkal "
                                                          "számolnak, az áthelyezett munkanapokkal nem (még nem "
                                                          "ismertek); az üzlet a saját working-days.json fájljában "
                                                          "adhatja meg őket, az ügyfájl mellett.")
                                               .arg(table_->calendar().knownThrough())
                                         : QString());
    calendarNote_->setVisible(calendarShort);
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
