// What the window tests share: a temporary working directory that holds the
// case file, cases written straight into it, stand-ins for the receipt and
// the running program, and answers for the modal dialogs that read the
// dialog as the clerk sees it.
#pragma once

#include "case_records.h"
#include "desk_environment.h"
#include "work_dir.h"

#include "casetext/convert.h"
#include "casetext/receipt.h"
#include "desk/app_control.h"
#include "desk/case_desk.h"
#include "store/case_record.h"
#include "ui/dialogs.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <vector>

namespace tamarek::uitest {

using tamarek::testing::kHungarianDates;
using tamarek::testing::kToday;
using tamarek::testing::kTodayText;
using tamarek::testing::WorkDir;

// The desk's surroundings, with a clerk named Kata unless told otherwise.
inline DeskEnvironment environment(const QString& user = QStringLiteral("Kata")) {
    return tamarek::testing::deskEnvironment(user);
}

// A case as an earlier run saved it; every field has a plain default.
using Case = tamarek::testing::CaseFields;

inline QByteArray caseFileBytes(const WorkDir& dir) { return dir.caseFileBytes(); }

inline void writeCases(const WorkDir& dir, const std::vector<Case>& cases) {
    std::vector<TCaseRecord> records;
    for (const Case& c : cases) records.push_back(tamarek::testing::caseRecord(c));
    QVERIFY(tamarek::testing::writeCaseFile(dir.caseFilePath(), records));
}

class RecordingReceipt : public ReceiptPrinter {
public:
    void run(const ReceiptParams& params) override { runs.push_back(params); }
    QString last(const QString& name) const {
        for (const ReceiptParam& p : runs.back())
            if (p.name == name) return p.value;
        return QStringLiteral("<missing>");
    }
    std::vector<ReceiptParams> runs;
};

class RecordingApp : public AppControl {
public:
    void quit() override { calls << QStringLiteral("quit"); }
    std::optional<QString> startAgain() override {
        calls << QStringLiteral("startAgain");
        return std::nullopt;
    }
    QStringList calls;
};

// Types `text` into `w` key by key, as the clerk would. QTest::keyClicks
// knows only ASCII; accented letters go as key events carrying their text.
inline void typeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(w, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key(c.toUpper().unicode()), QString(c), Qt::NoModifier);
        }
    }
}

// What one dialog showed the clerk.
struct DialogLook {
    QString caption;
    QString text;
    int icon = -1;  // QMessageBox::Icon, -1 for a dialog that is no message box
    QStringList buttons;
    QString defaultButton;
};

inline DialogLook look(QDialog& d) {
    DialogLook s;
    s.caption = d.windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(&d)) {
        s.text = box->text();
        s.icon = box->icon();
        for (QAbstractButton* b : box->buttons()) s.buttons << b->text();
        if (box->defaultButton()) s.defaultButton = box->defaultButton()->text();
    }
    return s;
}

// An answer that records what was shown, then presses `key` in the dialog.
inline ui::ModalDialogs::Answer pressKey(Qt::Key key, std::shared_ptr<DialogLook> seen = nullptr) {
    return [key, seen](QDialog& d) {
        if (seen) *seen = look(d);
        QWidget* target = d.focusWidget() ? d.focusWidget() : &d;
        QTest::keyClick(target, key);
    };
}

// An answer for the text-input dialog: replaces the selected default text
// by typing `typed`, then presses Enter.
inline ui::ModalDialogs::Answer typeAndEnter(const QString& typed, std::shared_ptr<DialogLook> seen = nullptr) {
    return [typed, seen](QDialog& d) {
        if (seen) *seen = look(d);
        auto* edit = d.findChild<QLineEdit*>(QStringLiteral("edit"));
        QVERIFY(edit);
        typeText(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
    };
}

}  // namespace tamarek::uitest
