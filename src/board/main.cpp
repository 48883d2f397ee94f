// The case board's program entry: started in the shop's working folder, as
// the desk is (packaging/tamarek-board picks the folder), it shows every
// case of the folder's case file and writes only the journal beside it.
#include "board/board_text.h"
#include "board/board_window.h"
#include "caselife/case_rules.h"
#include "caselife/working_calendar.h"
#include "install/running_mark.h"
#include "store/case_file.h"
#include "store/program_folder.h"
#include "store/qt_hungarian.h"

#include <QApplication>
#include <QDate>
#include <QMessageBox>

#include <filesystem>

int main(int argc, char* argv[]) {
    using namespace tamarek;
    const install::RunningMark running;  // an installer waits for it to end
    QApplication application(argc, argv);
    QApplication::setApplicationName(board::kBoardTitle);
    installQtHungarian(application);
    board::useHungarianLibraryTexts();

    const std::filesystem::path folder = std::filesystem::current_path();
    const std::filesystem::path shipped = programFolder();
    caselife::CaseRules rules;
    caselife::WorkingCalendar calendar;
    try {
        rules = caselife::CaseRules::load(caselife::dataFile(caselife::kRulesFileName, folder, shipped));
        calendar = caselife::WorkingCalendar::load(caselife::dataFile(caselife::kWorkingDaysFileName, folder, shipped));
    } catch (const Error& e) {
        QMessageBox::critical(nullptr, board::kBoardTitle,
                              QStringLiteral("A határidők szabályai nem olvashatók:\n%1").arg(e.text()));
        return 1;
    }
    // Days as the case file counts them; asked again at each reload, so the
    // day moves on at midnight.
    const auto today = [] { return static_cast<int>(QDate(1899, 12, 30).daysTo(QDate::currentDate())); };
    board::BoardWindow window(folder / kCaseFileName, std::move(rules), std::move(calendar), today);
    window.show();
    return application.exec();
}
