// A desk without windows: the entry form as plain values, dialogs answered
// from a script and recorded, a receipt that records what it was asked to
// print. What a clerk would see is what the tests assert on.
#pragma once

#include "desk_environment.h"
#include "seen.h"
#include "work_dir.h"

#include "casetext/receipt.h"
#include "desk/app_control.h"
#include "desk/browse.h"
#include "desk/case_desk.h"
#include "desk/case_store.h"
#include "desk/desk_dialogs.h"
#include "desk/entry_form.h"
#include "store/errors.h"

#include <QStringList>

#include <optional>

#include <deque>
#include <functional>
#include <map>
#include <vector>

namespace tamarek::testing {

class FakeForm : public EntryForm {
public:
    std::function<void()> onEditnChange;

    QString text(Input in) const override {
        auto it = texts.find(in);
        return it == texts.end() ? QString() : it->second;
    }
    void setText(Input in, const QString& t) override {
        QString stored = t;
        if (in == Input::hiba) {
            // The memo keeps lines; reading it joins them with CR LF.
            stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
            stored.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        }
        const bool changed = text(in) != stored;
        texts[in] = stored;
        if (in == Input::Editn && changed && onEditnChange) onEditnChange();
    }
    int claimIndex() const override { return claim; }
    QString claimText() const override { return claimVisible; }
    void setClaimText(const QString& t) override { claimVisible = t; }
    void setSaveEnabled(bool e) override { saveEnabled = e; }
    void setSaveVisible(bool v) override { saveVisible = v; }
    void setCaption(const QString& c) override { caption = c; }
    void setStatusText(const QString& s) override { status = s; }

    // What the clerk types: Editn through setText so the caption follows.
    void type(Input in, const QString& t) { setText(in, t); }
    void pickClaim(int index) {
        claim = index;
        claimVisible = index >= 0 ? QString::fromUtf16(kClaimTexts[static_cast<std::size_t>(index)]) : QString();
    }

    std::map<Input, QString> texts;
    int claim = -1;
    QString claimVisible;
    bool saveEnabled = true;
    bool saveVisible = true;
    QString caption = QStringLiteral("Form1");
    QString status;
};

class FakeDialogs : public DeskDialogs {
public:
    void notice(const QString& t) override { seen << QStringLiteral("notice: ") + t; }
    void errorBox(const QString& t) override { seen << QStringLiteral("error: ") + t; }
    QString inputQuery(const QString& caption, const QString& prompt, const QString& def) override {
        seen << QStringLiteral("input: %1 / %2 / %3").arg(caption, prompt, def);
        if (inputAnswers.empty()) return def;  // as Cancel does
        QString a = inputAnswers.front();
        inputAnswers.pop_front();
        return a;
    }
    bool confirm(const QString& t) override {
        seen << QStringLiteral("confirm: ") + t;
        bool a = confirmAnswers.empty() ? false : confirmAnswers.front();
        if (!confirmAnswers.empty()) confirmAnswers.pop_front();
        return a;
    }

    Seen seen;
    std::deque<QString> inputAnswers;
    std::deque<bool> confirmAnswers;
};

class FakeReceipt : public ReceiptPrinter {
public:
    void run(const ReceiptParams& p) override {
        runs.push_back(p);
        if (failWith) throw Error(*failWith);
    }
    std::vector<ReceiptParams> runs;
    std::optional<QString> failWith;
};

class FakeApp : public AppControl {
public:
    void quit() override { ++quits; }
    std::optional<QString> startAgain() override {
        ++restarts;
        return cannotStart;
    }
    int quits = 0;
    int restarts = 0;                    // attempts, whether they started or not
    std::optional<QString> cannotStart;  // the system's reason, to make a restart fail
};

// A desk working in its own temporary folder, as the program does in the
// shop's working directory.
class DeskHarness {
public:
    explicit DeskHarness(QString userName = QStringLiteral("anna"))
        : desk(form, dialogs, receipt, app, store, deskEnvironment(userName)) {
        form.onEditnChange = [this] { desk.EditnChange(); };
    }

    QString casePath() const { return dir.caseFilePath(); }
    QByteArray caseBytes() const { return dir.caseFileBytes(); }

    void fillCase(const QString& name = QStringLiteral("Kovács Dani"), int claim = 1) {
        form.type(Input::Editn, name);
        form.type(Input::Editc, QStringLiteral("Budapest, Fő utca 1."));
        form.type(Input::Editt, QStringLiteral("+36301234567"));
        form.type(Input::Editmegnev, QStringLiteral("Kenyérpirító"));
        form.type(Input::Editaru, QStringLiteral("12990"));
        form.type(Input::Editsku, QStringLiteral("KP-100"));
        form.type(Input::Editvasido, QStringLiteral("2026. 11. 02."));
        form.type(Input::hiba, QStringLiteral("nem melegít\nszikrázik"));
        form.pickClaim(claim);
    }

    WorkDir dir;
    FakeForm form;
    FakeDialogs dialogs;
    FakeReceipt receipt;
    FakeApp app;
    CaseStore store;
    CaseDesk desk;
};

}  // namespace tamarek::testing
