// Qt's Hungarian translation as the program loads it, and what a window of
// Qt's own showed with it: shared by the tests of the desk's texts.
#pragma once

#include "store/qt_hungarian.h"

#include <QApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace tamarek::uitest {

// What a window showed: its caption and the texts of its push buttons, in
// the order they were made.
struct Shown {
    QString caption;
    QStringList buttons;
};

inline Shown shown(const QWidget& w) {
    Shown s{w.windowTitle(), {}};
    for (const QPushButton* b : w.findChildren<QPushButton*>())
        if (b->isVisible()) s.buttons << b->text();
    return s;
}

// Runs `open`, which opens a modal dialog of Qt's own; once the dialog is up
// it is recorded and closed.
inline Shown recordQtDialog(const std::function<void()>& open, QStringList* filters = nullptr) {
    Shown s;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        s = shown(*dialog);
        if (auto* files = qobject_cast<QFileDialog*>(dialog); files && filters) *filters = files->nameFilters();
        QMetaObject::invokeMethod(dialog, "reject");
    });
    open();
    return s;
}

// Loads the translation as the program does, once, for the tests that need
// it; they are skipped where it is not installed.
inline bool hungarianLoaded() {
    static const bool loaded = installQtHungarian(*QCoreApplication::instance());
    if (!loaded) qInfo("no qtbase_hu.qm in %s", qPrintable(qtTranslationsFolder()));
    return loaded;
}
inline const char* const kNoHungarian = "Qt's Hungarian translation (Debian's qt6-translations-l10n) is not installed";

}  // namespace tamarek::uitest
