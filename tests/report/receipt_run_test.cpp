// The receipt run as the desk sees it: the project file found (or not) in the
// working directory, the parameters, the status window and the preview.
#include "receipt_run_fixture.h"

#include "report/status_window.h"
#include "store/errors.h"
#include "test_fonts.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QtTest>

using namespace tamarek;
using namespace tamarek::report;
using namespace tamarek::report::testing;

namespace {

QString failureOf(ReceiptRun& run) {
    try {
        run.run(caseParams());
    } catch (const Error& e) {
        return e.text();
    }
    return QStringLiteral("(no failure)");
}

// What the hook saw of each window.
struct Seen {
    QString statusTitle, statusText, previewTitle;
    bool maximized = false;
    int zoom = 0, pages = 0;
    int windows = 0;
};

}  // namespace

class ReceiptRunTest : public QObject {
    Q_OBJECT
private:
    tamarek::testing::WorkDir dir_;

    void useProject(const QString& source) { QVERIFY(report::testing::useProject(dir_, source)); }

    // A hook that notes what it sees and closes each window as a clerk would.
    static ReceiptWindowHook recordingHook(Seen& seen, bool cancel) {
        return [&seen, cancel](QDialog* d) {
            ++seen.windows;
            if (auto* s = qobject_cast<StatusWindow*>(d)) {
                seen.statusTitle = s->windowTitle();
                seen.statusText = s->statusText();
                if (cancel) s->findChild<QPushButton*>("cancel")->click();
            } else if (auto* p = qobject_cast<PreviewWindow*>(d)) {
                seen.previewTitle = p->windowTitle();
                seen.maximized = p->windowState() & Qt::WindowMaximized;
                seen.zoom = p->zoomPercent();
                seen.pages = p->pageCount();
                p->accept();
            }
        };
    }

private slots:
    void initTestCase() {
        installFixedFonts();
        QVERIFY(!dir_.path().isEmpty());
    }

    void missingProjectFailsAndIsTriedAgain() {
        useProject(QString());
        ReceiptRun run;
        Seen seen;
        run.setWindowHook(recordingHook(seen, false));
        QCOMPARE(failureOf(run), "The following reporting project does not exist:\r\"" +
                                     QDir::toNativeSeparators(dir_.filePath("Project1.rav")) + "\"");
        QCOMPARE(seen.windows, 0);
        QVERIFY(!run.projectLoaded());

        // A broken file fails with its own text and still leaves nothing loaded.
        useProject(QStringLiteral(TAMAREK_REPORT_FIXTURES "/bad_item.rav"));
        QCOMPARE(failureOf(run), QStringLiteral("Invalid Project Format"));
        QVERIFY(!run.projectLoaded());

        // Once the shop puts the file back, the next receipt finds it.
        useProject(kShipped);
        run.run(caseParams());
        QVERIFY(run.projectLoaded());
        QCOMPARE(seen.pages, 2);
    }

    void statusThenMaximizedPreviewAtSixtyPercent() {
        useProject(kShipped);
        ReceiptRun run;
        Seen seen;
        run.setWindowHook(recordingHook(seen, false));
        run.run(caseParams());
        QCOMPARE(seen.windows, 2);
        QCOMPARE(seen.statusTitle, QStringLiteral("Report Status"));
        QCOMPARE(seen.statusText, QStringLiteral("Generating page 1"));
        QCOMPARE(seen.previewTitle, QStringLiteral("Report Preview"));
        QVERIFY(seen.maximized);
        QCOMPARE(seen.zoom, 60);
        QCOMPARE(seen.pages, 2);  // customer copy and shop copy
    }

    void cancelEndsTheRunWithoutPreview() {
        useProject(kShipped);
        ReceiptRun run;
        Seen seen;
        run.setWindowHook(recordingHook(seen, true));
        run.run(caseParams());  // returns normally
        QCOMPARE(seen.windows, 1);
        QVERIFY(seen.previewTitle.isEmpty());
    }

    void projectIsReadOncePerProcess() {
        useProject(kShipped);
        ReceiptRun run;
        Seen seen;
        run.setWindowHook(recordingHook(seen, false));
        run.run(caseParams());
        // Later changes to the file, even its removal, do not reach this run of the program.
        useProject(QString());
        run.run(caseParams());
        QCOMPARE(seen.pages, 2);
    }

    void parametersPersistAndEmptyRemoves() {
        useProject(kShipped);
        ReceiptRun run;
        Seen seen;
        run.setWindowHook(recordingHook(seen, false));
        run.run(caseParams());
        run.run({{"telsz", ""}, {"name", "Nagy Péter"}});
        QCOMPARE(run.parameters().value("name"), QStringLiteral("Nagy Péter"));
        QCOMPARE(run.parameters().value("sku"), QStringLiteral("PSZ-200-FK"));
        QVERIFY(!run.parameters().contains("telsz"));
        QCOMPARE(run.parameters().size(), 10);
    }

    // A shop's folders and names are Hungarian: the PDF lands under the very
    // name typed, on every system (no PDF reader needed, so under wine too;
    // what the PDF says is read back in receipt_run_pdf_test).
    void saveFromThePreviewUnderAnAccentedFolderAndName() {
        useProject(kShipped);
        ReceiptRun run;
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("Átvételek ő")));
        const QString target = dir_.filePath(QStringLiteral("Átvételek ő/elismervény ű.pdf"));
        saveFromThePreview(run, target);
        QFile pdf(target);
        QVERIFY2(pdf.open(QIODevice::ReadOnly), qPrintable(target));
        QVERIFY(pdf.read(5) == "%PDF-");
        QVERIFY(pdf.size() > 1000);
        QCOMPARE(QDir(dir_.filePath(QStringLiteral("Átvételek ő"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("elismervény ű.pdf")});
    }
};

QTEST_MAIN(ReceiptRunTest)
#include "receipt_run_test.moc"
