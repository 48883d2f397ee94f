// The receipt run as the desk sees it: the project file found (or not) in the
// working directory, the parameters, the status window and the preview.
#include "report/receipt_run.h"
#include "modal_driver.h"
#include "pdf_text.h"
#include "report/preview_window.h"
#include "report/status_window.h"
#include "store/errors.h"
#include "test_fonts.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace tamarek;
using namespace tamarek::report;
using namespace tamarek::report::testing;

namespace {

const QString kShipped = QStringLiteral(TAMAREK_SHARE_DIR "/Project1.rav");

ReceiptParams caseParams(const QString& serial = "1042") {
    return {{"name", "Kovácsné Szentgyörgyi-Hollósy Erzsébet Margit Anna Kálmánné"},
            {"cim", "6720 Szeged, Kárász utca 12."},
            {"telsz", "+36301234567"},
            {"ar", "89 990 Ft"},
            {"megn", "Porszívó ZX-200"},
            {"sku", "PSZ-200-FK"},
            {"hiba", "Bekapcsolás után leáll.\r\nA kábel sérült."},
            {"vasarlasido", "2024.03.15."},
            {"datum", "2024.05.02."},
            {"sorszam", serial},
            {"fogyigeny", "Visszavétel"}};
}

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
    QTemporaryDir dir_;
    QString before_;

    void useProject(const QString& source) {
        QFile::remove(dir_.filePath("Project1.rav"));
        if (!source.isEmpty()) QVERIFY(QFile::copy(source, dir_.filePath("Project1.rav")));
    }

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
        QVERIFY(dir_.isValid());
        before_ = QDir::currentPath();
        QDir::setCurrent(dir_.path());
    }
    void cleanupTestCase() { QDir::setCurrent(before_); }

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

    // The clerk's way to a file: "Mentés..." in the preview, a name typed in the
    // file dialog; the PDF then reads back with every value.
    void saveFromThePreviewWritesThePdf() {
        useProject(kShipped);
        ReceiptRun run;
        const QString target = dir_.filePath("mentett.pdf");
        QString proposed;
        run.setWindowHook([&](QDialog* d) {
            auto* preview = qobject_cast<PreviewWindow*>(d);
            if (!preview) return;
            whenModalAppears(
                [&, preview](QWidget* w) {
                    auto* fd = qobject_cast<QFileDialog*>(w);
                    QVERIFY(fd);
                    // Typed as a clerk would: selectFile() leaves a focused name box alone.
                    auto* name = fd->findChild<QLineEdit*>("fileNameEdit");
                    QVERIFY(name);
                    proposed = name->text();
                    name->setText(target);
                    QMetaObject::invokeMethod(fd, "accept");
                    QTimer::singleShot(0, preview, &QDialog::accept);
                },
                preview);
            preview->save();
        });
        run.run(caseParams());
        QCOMPARE(proposed, QStringLiteral("Átvételi elismervény 1042.pdf"));
        QVERIFY(QFile::exists(target));
        const QString text = words(pdfText(target));
        for (const ReceiptParam& p : caseParams()) {
            if (p.name == "hiba") continue;
            QVERIFY2(text.contains(p.value), qPrintable(p.name));
        }
        QVERIFY(text.contains("Bekapcsolás után leáll. A kábel sérült."));
        QCOMPARE(pdfPageCount(target), 2);
    }

    // A shop's folders and names are Hungarian: the PDF lands under the very
    // name typed, on every system (no PDF reader needed, so under wine too).
    void saveFromThePreviewUnderAnAccentedFolderAndName() {
        useProject(kShipped);
        ReceiptRun run;
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("Átvételek ő")));
        const QString target = dir_.filePath(QStringLiteral("Átvételek ő/elismervény ű.pdf"));
        run.setWindowHook([&](QDialog* d) {
            auto* preview = qobject_cast<PreviewWindow*>(d);
            if (!preview) return;
            whenModalAppears(
                [&, preview](QWidget* w) {
                    auto* fd = qobject_cast<QFileDialog*>(w);
                    QVERIFY(fd);
                    auto* name = fd->findChild<QLineEdit*>("fileNameEdit");
                    QVERIFY(name);
                    name->setText(target);
                    QMetaObject::invokeMethod(fd, "accept");
                    QTimer::singleShot(0, preview, &QDialog::accept);
                },
                preview);
            preview->save();
        });
        run.run(caseParams());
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
