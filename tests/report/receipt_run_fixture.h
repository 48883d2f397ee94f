// The receipt run in a working folder of the test's own, as the desk runs
// it: the case's parameters, the project file put in place (or taken away),
// and a save from the preview through the file dialog.
#pragma once

#include "modal_driver.h"
#include "report/preview_window.h"
#include "report/receipt_run.h"
#include "work_dir.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QtTest>

namespace tamarek::report::testing {

inline const QString kShipped = QStringLiteral(TAMAREK_SHARE_DIR "/Project1.rav");

inline ReceiptParams caseParams(const QString& serial = "1042") {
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

// Puts a copy of `source` in the working folder as the project file the run
// looks for; an empty source takes it away.
inline bool useProject(const tamarek::testing::WorkDir& dir, const QString& source) {
    QFile::remove(dir.filePath("Project1.rav"));
    return source.isEmpty() || QFile::copy(source, dir.filePath("Project1.rav"));
}

// Runs the receipt of caseParams() and saves it from its preview as the clerk
// does: "Mentés...", `target` typed into the file dialog's name box (select-
// File() leaves a focused name box alone), the dialog accepted, the preview
// closed. Returns the name the dialog proposed.
inline QString saveFromThePreview(ReceiptRun& run, const QString& target) {
    QString proposed;
    run.setWindowHook([&](QDialog* d) {
        auto* preview = qobject_cast<PreviewWindow*>(d);
        if (!preview) return;
        whenModalAppears(
            [&, preview](QWidget* w) {
                auto* fd = qobject_cast<QFileDialog*>(w);
                QVERIFY(fd);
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
    return proposed;
}

}  // namespace tamarek::report::testing
