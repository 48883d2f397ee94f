// desk_save_case FOLDER: saves one case through the desk's own save code, as
// a clerk's "Mentés" does, into the case file in FOLDER: the same inputs and
// the tests' fixed "today" every time. Run by the Linux build and by the
// Windows build under wine (scripts/windows-test.sh), whose case files must
// be the same bytes. Exits 0 once the desk has said the case is saved.
#include "fake_desk.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using namespace tamarek;
using namespace tamarek::testing;

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2 || !QDir::setCurrent(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "usage: desk_save_case FOLDER\n");
        return 2;
    }
    FakeForm form;
    FakeDialogs dialogs;
    FakeReceipt receipt;
    FakeApp app;
    CaseStore store;
    CaseDesk desk(form, dialogs, receipt, app, store, deskEnvironment(QStringLiteral("pult")));
    form.onEditnChange = [&] { desk.EditnChange(); };
    desk.FormCreate();

    // Letters of the code page's upper half, a name cut at 40 characters,
    // characters it cannot hold (one "?" each, a surrogate pair among them)
    // and a fault of three lines.
    form.type(Input::Editn, QStringLiteral("Kovács-Őrsi Éva Ágota Üllői-Szabó Zsuzsanna"));
    form.type(Input::Editc, QStringLiteral("Győr, Baross út 5. – 2. em. (Peña)"));
    form.type(Input::Editt, QStringLiteral("+36 30 123 4567"));
    form.type(Input::Editmegnev, QStringLiteral("Kenyérpirító „Gyors”"));
    form.type(Input::Editaru, QStringLiteral("12 990 Ft"));
    form.type(Input::Editsku, QStringLiteral("KP-100/B"));
    form.type(Input::Editvasido, QStringLiteral("2026. 11. 02."));
    form.type(Input::hiba, QStringLiteral("nem melegít\nszikrázik, füstöl\n") + QString::fromUcs4(U"\U0001F525 ég"));
    form.pickClaim(2);
    desk.mentClick();

    const QString saved = QStringLiteral("notice: Az adatok mentve.");
    if (!dialogs.seen.contains(saved)) {
        std::fprintf(stderr, "desk_save_case: the desk did not save the case\n");
        return 1;
    }
    return 0;
}
