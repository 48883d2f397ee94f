// The processes of the shared-folder test, each started on the same folder:
//   board_workers desk FOLDER N TAG   saves N cases as the desk does
//   board_workers board FOLDER N TAG  a board window (offscreen) that adds
//                                     N notes through the note dialog, each
//                                     to the case shown after choosing one
// Each case is named, and each note says, "TAG i", so that the test finds
// every one of them once.
#include "board_fixture.h"

#include "board/case_pane.h"
#include "board/step_dialog.h"
#include "store/case_file.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cstdio>

using namespace tamarek;
using namespace tamarek::board;

namespace {

int desk(const std::filesystem::path& caseFile, int n, const QString& tag) {
    CaseFile file;
    file.bind(caseFile);
    TCaseRecord buffer;
    for (int i = 0; i < n; ++i) {
        // A clerk's pace, compressed: the saves spread over the boards' work.
        QThread::msleep(QRandomGenerator::global()->bounded(20));
        file.open();
        tamarek::testing::CaseFields c;
        c.name = QStringLiteral("%1 %2").arg(tag).arg(i);
        c.sorszam = 1000 + i;
        file.append(buffer, [&](TCaseRecord& r) { r = tamarek::testing::caseRecord(c); });
        file.close();
    }
    return 0;
}

int boardWindow(const std::filesystem::path& caseFile, int n, const QString& tag) {
    BoardWindow window(caseFile, board::testing::shippedRules(), board::testing::shippedCalendar(),
                       [] { return tamarek::testing::kToday; });
    window.show();
    window.filterBox()->setCurrentIndex(window.filterBox()->findData(static_cast<int>(BoardFilter::All)));
    for (int i = 0; i < n; ++i) {
        // Let the window take in what the others wrote meanwhile.
        QTest::qWait(static_cast<int>(QRandomGenerator::global()->bounded(30)));
        const auto position = static_cast<std::int64_t>(
            QRandomGenerator::global()->bounded(static_cast<quint64>(window.table().caseCount())));
        window.selectCase(position);
        const QString text = QStringLiteral("%1 %2").arg(tag).arg(i);
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<StepDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            dialog->findChild<TextBox*>(QStringLiteral("note"))->setText(text);
            QTest::keyClick(dialog, Qt::Key_Return);
            if (dialog->isVisible()) dialog->reject();
        });
        if (!window.pane().runStep(caselife::EntryKind::Note)) {
            std::fprintf(stderr, "note %d was not written\n", i);
            return 1;
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 5) return 2;
    const std::filesystem::path caseFile = textPath(QString::fromLocal8Bit(argv[2])) / kCaseFileName;
    const int n = std::atoi(argv[3]);
    const QString tag = QString::fromLocal8Bit(argv[4]);
    if (qstrcmp(argv[1], "desk") == 0) return desk(caseFile, n, tag);
    if (qstrcmp(argv[1], "board") == 0) return boardWindow(caseFile, n, tag);
    return 2;
}
