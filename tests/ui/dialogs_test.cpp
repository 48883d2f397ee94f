// The modal dialogs as the clerk meets them: captions, texts, icons and
// buttons, and what each key and the close box answer.
#include "ui_fixture.h"

#include "ui/dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace tamarek;
using namespace tamarek::ui;
using namespace tamarek::uitest;

class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void noticeAndErrorBox_data();
    void noticeAndErrorBox();
    void confirmAnswers_data();
    void confirmAnswers();
    void inputQueryReturnsTypedTextOrDefault_data();
    void inputQueryReturnsTypedTextOrDefault();
    void inputQueryStartsWithDefaultSelectedAndTakes255();
    void unforeseenDialogIsCancelledAndRecorded();
};

void DialogsTest::noticeAndErrorBox_data() {
    QTest::addColumn<bool>("error");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("icon");
    QTest::newRow("notice, Enter") << false << int(Qt::Key_Return) << int(QMessageBox::NoIcon);
    QTest::newRow("notice, Esc") << false << int(Qt::Key_Escape) << int(QMessageBox::NoIcon);
    QTest::newRow("error box, Enter") << true << int(Qt::Key_Return) << int(QMessageBox::Critical);
    QTest::newRow("error box, Esc") << true << int(Qt::Key_Escape) << int(QMessageBox::Critical);
}

void DialogsTest::noticeAndErrorBox() {
    QFETCH(bool, error);
    QFETCH(int, key);
    QFETCH(int, icon);
    ModalDialogs dialogs;
    auto seen = std::make_shared<DialogLook>();
    bool closed = false;
    dialogs.answerNext([&, key, seen](QDialog& d) {
        pressKey(Qt::Key(key), seen)(d);
        closed = !d.isVisible();
    });
    // A text that looks like markup is shown as it stands.
    const QString text = QStringLiteral("'<b>12a</b>' is not a valid integer value.");
    error ? dialogs.errorBox(text) : dialogs.notice(text);

    QVERIFY(closed);
    QCOMPARE(seen->caption, QStringLiteral("Tamarek"));
    QCOMPARE(seen->text, text);
    QCOMPARE(seen->icon, icon);
    QCOMPARE(seen->buttons, QStringList{QStringLiteral("OK")});
    QVERIFY(dialogs.unanswered().isEmpty());
}

void DialogsTest::confirmAnswers_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("yes");
    QTest::newRow("Enter takes the default Yes") << "enter" << true;
    QTest::newRow("Esc is No") << "esc" << false;
    QTest::newRow("the close box is No") << "close" << false;
    QTest::newRow("clicking Yes") << "clickYes" << true;
}

void DialogsTest::confirmAnswers() {
    QFETCH(QString, how);
    QFETCH(bool, yes);
    ModalDialogs dialogs;
    DialogLook seen;
    dialogs.answerNext([&](QDialog& d) {
        seen = look(d);
        auto* box = qobject_cast<QMessageBox*>(&d);
        if (how == "enter") QTest::keyClick(&d, Qt::Key_Return);
        if (how == "esc") QTest::keyClick(&d, Qt::Key_Escape);
        if (how == "close") d.close();
        if (how == "clickYes") QTest::mouseClick(box->buttons().at(0), Qt::LeftButton);
    });
    QCOMPARE(dialogs.confirm(QStringLiteral("Nins több record,ki lépsz ???")), yes);
    QCOMPARE(seen.caption, QStringLiteral("Confirm"));
    QCOMPARE(seen.text, QStringLiteral("Nins több record,ki lépsz ???"));
    QCOMPARE(seen.icon, int(QMessageBox::Question));
    QCOMPARE(seen.buttons, (QStringList{QStringLiteral("&Yes"), QStringLiteral("&No")}));
    QCOMPARE(seen.defaultButton, QStringLiteral("&Yes"));
    QVERIFY(dialogs.unanswered().isEmpty());
}

void DialogsTest::inputQueryReturnsTypedTextOrDefault_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("result");
    QTest::newRow("typed over the selection, Enter") << "type"
                                                     << "Kovács";
    QTest::newRow("OK without typing") << "ok"
                                       << "név";
    QTest::newRow("typed, then Cancel") << "cancel"
                                        << "név";
    QTest::newRow("typed, then Esc") << "esc"
                                     << "név";
    QTest::newRow("typed, then the close box") << "close"
                                               << "név";
}

void DialogsTest::inputQueryReturnsTypedTextOrDefault() {
    QFETCH(QString, how);
    QFETCH(QString, result);
    ModalDialogs dialogs;
    dialogs.answerNext([&](QDialog& d) {
        auto* edit = d.findChild<QLineEdit*>(QStringLiteral("edit"));
        if (how != "ok") typeText(edit, QStringLiteral("Kovács"));
        QPushButton* ok = nullptr;
        QPushButton* cancel = nullptr;
        for (QPushButton* b : d.findChildren<QPushButton*>()) (b->text() == "OK" ? ok : cancel) = b;
        if (how == "type") QTest::keyClick(edit, Qt::Key_Return);
        if (how == "ok") QTest::mouseClick(ok, Qt::LeftButton);
        if (how == "cancel") QTest::mouseClick(cancel, Qt::LeftButton);
        if (how == "esc") QTest::keyClick(edit, Qt::Key_Escape);
        if (how == "close") d.close();
    });
    QCOMPARE(dialogs.inputQuery(QStringLiteral("Keresés"), QStringLiteral("Keresendő név"), QStringLiteral("név")),
             result);
    QVERIFY(dialogs.unanswered().isEmpty());
}

void DialogsTest::inputQueryStartsWithDefaultSelectedAndTakes255() {
    ModalDialogs dialogs;
    QString caption, prompt, selected, buttons, defaultButton;
    int typedLength = -1;
    bool focusOnEdit = false;
    dialogs.answerNext([&](QDialog& d) {
        caption = d.windowTitle();
        for (QLabel* l : d.findChildren<QLabel*>()) prompt += l->text();
        for (QPushButton* b : d.findChildren<QPushButton*>()) {
            buttons += b->text() + QLatin1Char('|');
            if (b->isDefault()) defaultButton = b->text();
        }
        auto* edit = d.findChild<QLineEdit*>(QStringLiteral("edit"));
        focusOnEdit = d.focusWidget() == edit;
        selected = edit->selectedText();
        QTest::keyClicks(edit, QString(300, QLatin1Char('7')));
        typedLength = static_cast<int>(edit->text().size());
        QTest::keyClick(edit, Qt::Key_Return);
    });
    const QString got = dialogs.inputQuery(QStringLiteral("Keresés"), QStringLiteral("Keresendő sorszám"),
                                           QStringLiteral("sorszám"));
    QCOMPARE(caption, QStringLiteral("Keresés"));
    QCOMPARE(prompt, QStringLiteral("Keresendő sorszám"));
    QCOMPARE(buttons, QStringLiteral("OK|Cancel|"));
    QCOMPARE(defaultButton, QStringLiteral("OK"));
    QVERIFY(focusOnEdit);
    QCOMPARE(selected, QStringLiteral("sorszám"));
    QCOMPARE(typedLength, 255);
    QCOMPARE(got, QString(255, QLatin1Char('7')));
}

void DialogsTest::unforeseenDialogIsCancelledAndRecorded() {
    ModalDialogs dialogs;
    dialogs.expectAnswers();
    QCOMPARE(dialogs.inputQuery(QStringLiteral("Keresés"), QStringLiteral("p"), QStringLiteral("név")),
             QStringLiteral("név"));
    QCOMPARE(dialogs.confirm(QStringLiteral("Biztos?")), false);
    QCOMPARE(dialogs.unanswered(), (QStringList{QStringLiteral("Keresés"), QStringLiteral("Confirm: Biztos?")}));
}

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
