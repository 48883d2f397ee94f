#include "case_records.h"
#include "fake_desk.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cstring>

using namespace tamarek;
using namespace tamarek::testing;

namespace {

void writeCases(const QString& path, const std::vector<TCaseRecord>& records) {
    ASSERT_TRUE(writeCaseFile(path, records, true));
}

TCaseRecord storedCase(const QString& name, std::int32_t serial) {
    return caseRecord({.name = name, .sorszam = serial});
}

QString hexAt(const QByteArray& bytes, int offset, int n) {
    return QString::fromLatin1(bytes.mid(offset, n).toHex(' '));
}

// Sets or unsets USERNAME for one test and puts it back afterwards.
class UserNameVariable {
public:
    explicit UserNameVariable(const std::optional<QByteArray>& value)
        : wasSet_(qEnvironmentVariableIsSet("USERNAME")), was_(qgetenv("USERNAME")) {
        if (value)
            qputenv("USERNAME", *value);
        else
            qunsetenv("USERNAME");
    }
    ~UserNameVariable() {
        if (wasSet_)
            qputenv("USERNAME", was_);
        else
            qunsetenv("USERNAME");
    }

private:
    bool wasSet_;
    QByteArray was_;
};

}  // namespace

// The desk greets USERNAME as it stands and nobody when it is unset; on
// Linux the launcher sets it to the login name (tests/packaging).
TEST(SystemEnvironment, GreetsUsernameAsItStands) {
    const struct {
        std::optional<QByteArray> username;
        QString greeted;
    } cases[] = {
        {QByteArray("Kata"), QStringLiteral("Kata")},
        // The environment holds the system's 8-bit text, as a session sets it.
        {QStringLiteral("Szabó Éva").toLocal8Bit(), QStringLiteral("Szabó Éva")},
        {std::nullopt, QString()},
        {QByteArray(""), QString()},
    };
    for (const auto& c : cases) {
        const UserNameVariable set(c.username);
        EXPECT_EQ(systemEnvironment().userName, c.greeted) << (c.username ? c.username->constData() : "(unset)");
    }
}

TEST(FormCreate, OnAnEmptyFolderCreatesTheFileAndProposesZero) {
    DeskHarness h;
    h.desk.FormCreate();
    EXPECT_TRUE(QFile::exists(h.casePath()));
    EXPECT_EQ(QFile(h.casePath()).size(), 0);
    EXPECT_EQ(h.form.text(Input::editid), QStringLiteral("0"));
    EXPECT_EQ(h.form.status, QStringLiteral("Üdv:   anna"));
    EXPECT_FALSE(h.form.saveEnabled);
    EXPECT_TRUE(h.form.saveVisible);
    EXPECT_EQ(h.form.text(Input::Editd), kTodayText);
    EXPECT_EQ(h.form.caption, QStringLiteral("Garanciális ügyek."));
    EXPECT_TRUE(h.dialogs.seen.isEmpty());
}

TEST(FormCreate, ProposesTheRecordCountAndIgnoresAPartialTail) {
    DeskHarness h{QString()};
    writeCases(h.casePath(), {storedCase(QStringLiteral("A"), 0), storedCase(QStringLiteral("B"), 1),
                              storedCase(QStringLiteral("C"), 2)});
    QFile f(h.casePath());
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(QByteArray(100, 'z'));
    f.close();
    h.desk.FormCreate();
    EXPECT_EQ(h.form.text(Input::editid), QStringLiteral("3"));
    EXPECT_EQ(h.form.status, QStringLiteral("Üdv:   "));
    // The last record read stays in the record buffer.
    EXPECT_EQ(h.store.buffer.text(field::name), QStringLiteral("C"));
}

TEST(FormCreate, AFailureIsShownAndStartUpGoesOn) {
    DeskHarness h;
    ASSERT_TRUE(QDir(h.dir.path()).mkdir(QFileInfo(h.casePath()).fileName()));
    h.desk.FormCreate();
    EXPECT_EQ(h.dialogs.seen, Seen{QStringLiteral("error: File access denied.")});
    EXPECT_EQ(h.form.text(Input::editid), QString());
    EXPECT_EQ(h.form.text(Input::Editd), kTodayText);
    EXPECT_EQ(h.form.caption, QStringLiteral("Garanciális ügyek."));
    EXPECT_FALSE(h.store.file.isOpen());
}

TEST(EditnChange, CaptionFollowsTheNameAndTheSaveButtonWakesUp) {
    DeskHarness h;
    h.desk.FormCreate();
    h.form.type(Input::Editn, QStringLiteral("K"));
    EXPECT_EQ(h.form.caption, QStringLiteral("Garanciális ügyek  K"));
    EXPECT_TRUE(h.form.saveEnabled);
    h.form.type(Input::Editn, QString());
    EXPECT_EQ(h.form.caption, QStringLiteral("Garanciális ügyek  "));
    EXPECT_TRUE(h.form.saveEnabled);
}

TEST(MentClick, SavesTheCaseAsARecordConfirmsPrintsAndClears) {
    DeskHarness h;
    h.desk.FormCreate();
    const QString longName(60, QLatin1Char('N'));
    h.fillCase(longName, 1);
    runGuarded(h.dialogs, [&] { h.desk.mentClick(); });

    const QByteArray bytes = h.caseBytes();
    ASSERT_EQ(bytes.size(), 488);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 40);
    EXPECT_EQ(bytes.mid(1, 40), QByteArray(40, 'N'));
    EXPECT_EQ(bytes.mid(452, 12), QByteArray("\x0bVisszav\xe9tel"));
    EXPECT_EQ(bytes.mid(169, 1 + 22), QByteArray("\x16nem meleg\xedt\r\nszikr\xe1zik"));
    double datum;
    std::memcpy(&datum, bytes.constData() + 472, 8);
    EXPECT_EQ(datum, double(kToday));
    EXPECT_EQ(hexAt(bytes, 480, 8), QStringLiteral("00 00 00 00 00 00 00 00"));  // serial 0, filler
    EXPECT_EQ(hexAt(bytes, 441, 11), QStringLiteral("00 00 00 00 00 00 00 00 00 00 00"));

    EXPECT_EQ(h.dialogs.seen, Seen{QStringLiteral("notice: Az adatok mentve.")});
    ASSERT_EQ(h.receipt.runs.size(), 1u);
    const ReceiptParams expected = {
        {QStringLiteral("name"), longName},
        {QStringLiteral("cim"), QStringLiteral("Budapest, Fő utca 1.")},
        {QStringLiteral("telsz"), QStringLiteral("+36301234567")},
        {QStringLiteral("ar"), QStringLiteral("12990")},
        {QStringLiteral("megn"), QStringLiteral("Kenyérpirító")},
        {QStringLiteral("sku"), QStringLiteral("KP-100")},
        {QStringLiteral("hiba"), QStringLiteral("nem melegít\r\nszikrázik")},
        {QStringLiteral("vasarlasido"), QStringLiteral("2026. 11. 02.")},
        {QStringLiteral("datum"), kTodayText},
        {QStringLiteral("sorszam"), QStringLiteral("0")},
        {QStringLiteral("fogyigeny"), QStringLiteral("Visszavétel")},
    };
    EXPECT_EQ(h.receipt.runs[0], expected);

    for (Input in : {Input::Editn, Input::Editc, Input::Editt, Input::Editaru, Input::Editsku, Input::Editvasido,
                     Input::hiba, Input::Editmegnev})
        EXPECT_EQ(h.form.text(in), QString()) << static_cast<int>(in);
    EXPECT_EQ(h.form.text(Input::Editd), kTodayText);
    EXPECT_EQ(h.form.text(Input::editid), QStringLiteral("0"));
    EXPECT_EQ(h.form.claim, 1);
    EXPECT_FALSE(h.form.saveVisible);
    EXPECT_TRUE(h.form.saveEnabled);  // the cleared name woke it, but it stays hidden
    EXPECT_EQ(h.form.caption, QStringLiteral("Garanciális ügyek  "));
}

TEST(MentClick, KeepsTheReservedBytesTheBufferLastHeld) {
    DeskHarness h;
    TCaseRecord old = storedCase(QStringLiteral("Régi"), 0);
    std::memset(old.bytes().data() + field::reservedOffset, 0xAB, field::reservedSize);
    writeCases(h.casePath(), {old});
    h.desk.FormCreate();
    h.fillCase();
    runGuarded(h.dialogs, [&] { h.desk.mentClick(); });
    const QByteArray bytes = h.caseBytes();
    ASSERT_EQ(bytes.size(), 2 * 488);
    EXPECT_EQ(bytes.mid(488 + 441, 11), QByteArray(11, '\xAB'));
    EXPECT_EQ(bytes.mid(488 + 480, 4), QByteArray("\x01\0\0\0", 4));
}

TEST(MentClick, EveryInputMustBeFilled) {
    const Input required[] = {Input::Editn,   Input::Editc,      Input::Editt, Input::Editaru,
                              Input::Editsku, Input::Editvasido, Input::hiba,  Input::Editmegnev};
    for (Input missing : required) {
        DeskHarness h;
        h.desk.FormCreate();
        h.fillCase();
        h.form.type(missing, QString());
        runGuarded(h.dialogs, [&] { h.desk.mentClick(); });
        EXPECT_EQ(h.dialogs.seen, Seen{QStringLiteral("notice: Minden adatot ki kell tölteni!!")});
        EXPECT_EQ(h.caseBytes().size(), 0);
        EXPECT_TRUE(h.form.saveVisible);
        EXPECT_TRUE(h.receipt.runs.empty());
    }
    DeskHarness h;
    h.desk.FormCreate();
    h.fillCase();
    h.form.claim = -1;  // text typed into the selector without choosing an item
    runGuarded(h.dialogs, [&] { h.desk.mentClick(); });
    EXPECT_EQ(h.dialogs.seen, Seen{QStringLiteral("notice: Minden adatot ki kell tölteni!!")});

    DeskHarness spaces;  // only emptiness counts
    spaces.desk.FormCreate();
    spaces.fillCase(QStringLiteral(" "));
    spaces.form.type(Input::Editc, QStringLiteral(" "));
    runGuarded(spaces.dialogs, [&] { spaces.desk.mentClick(); });
    EXPECT_EQ(spaces.caseBytes().size(), 488);
}

TEST(MentClick, ABadSerialOrDateWritesNothing) {
    struct Case {
        const char* serial;
        const char* date;
        const char* error;
    };
    const Case cases[] = {
        {"12a", "2026. 12. 22.", "error: '12a' is not a valid integer value."},
        {"12a", "tegnap", "error: '12a' is not a valid integer value."},  // the serial is converted first
        {"5", "tegnap", "error: 'tegnap' is not a valid date."},
        {"", "2026. 12. 22.", "error: '' is not a valid integer value."},
    };
    for (const Case& c : cases) {
        DeskHarness h;
        h.desk.FormCreate();
        h.fillCase();
        h.form.type(Input::editid, QString::fromUtf8(c.serial));
        h.form.type(Input::Editd, QString::fromUtf8(c.date));
        runGuarded(h.dialogs, [&] { h.desk.mentClick(); });
        EXPECT_EQ(h.dialogs.seen, Seen{QString::fromUtf8(c.error)});
        EXPECT_EQ(h.caseBytes().size(), 0);
        EXPECT_TRUE(h.form.saveVisible);
        EXPECT_EQ(h.form.text(Input::Editn), QStringLiteral("Kovács Dani"));

        // The lock was let go: the clerk mends the text and saves.
        h.form.type(Input::editid, QStringLiteral("5"));
        h.form.type(Input::Editd, kTodayText);
        runGuarded(h.dialogs, [&] { h.desk.mentClick(); });
        EXPECT_EQ(h.caseBytes().size(), 488);
    }
}

// The record buffer is assigned in the desk's order (..., megn, sorszam,
// fogyigeny, datum): a failed conversion leaves the fields before it assigned
// and those after it as they were.
TEST(MentClick, AFailedConversionKeepsTheFieldsAssignedBeforeIt) {
    DeskHarness h;
    h.desk.FormCreate();
    h.fillCase();
    h.form.type(Input::editid, QStringLiteral("12a"));
    runGuarded(h.dialogs, [&] { h.desk.mentClick(); });
    EXPECT_EQ(h.store.buffer.text(field::megn), QStringLiteral("Kenyérpirító"));
    EXPECT_EQ(h.store.buffer.text(field::fogyigeny), QString());

    h.form.type(Input::editid, QStringLiteral("5"));
    h.form.type(Input::Editd, QStringLiteral("tegnap"));
    runGuarded(h.dialogs, [&] { h.desk.mentClick(); });
    EXPECT_EQ(h.store.buffer.sorszam(), 5);
    EXPECT_EQ(h.store.buffer.text(field::fogyigeny), QStringLiteral("Visszavétel"));
    EXPECT_EQ(h.store.buffer.datum(), 0.0);
    EXPECT_EQ(h.caseBytes().size(), 0);
}

TEST(MentClick, AFailedReceiptLeavesTheCaseSavedAndTheInputsFilled) {
    DeskHarness h;
    h.desk.FormCreate();
    h.fillCase();
    h.receipt.failWith = QStringLiteral("Invalid Project Format");
    runGuarded(h.dialogs, [&] { h.desk.mentClick(); });
    EXPECT_EQ(h.caseBytes().size(), 488);
    EXPECT_EQ(h.dialogs.seen,
              (Seen{QStringLiteral("notice: Az adatok mentve."), QStringLiteral("error: Invalid Project Format.")}));
    EXPECT_FALSE(h.form.saveVisible);
    EXPECT_EQ(h.form.text(Input::Editn), QStringLiteral("Kovács Dani"));
}

TEST(MentClick, TheSavedCaseIsProposedNextTimeAsCountPlusOne) {
    DeskHarness h;
    h.desk.FormCreate();
    h.fillCase();
    runGuarded(h.dialogs, [&] { h.desk.mentClick(); });
    CaseStore freshStore;
    FakeForm freshForm;
    CaseDesk fresh(freshForm, h.dialogs, h.receipt, h.app, freshStore, h.desk.environment());
    fresh.FormCreate();
    EXPECT_EQ(freshForm.text(Input::editid), QStringLiteral("1"));
}

TEST(PrintClick, PrintsWhatTheInputsShowWithTheVisibleClaim) {
    DeskHarness h;
    h.desk.FormCreate();
    h.fillCase();
    h.form.setClaimText(QStringLiteral("Szervizbe átvétel"));
    h.form.claim = -1;
    h.form.type(Input::Editd, QString());
    runGuarded(h.dialogs, [&] { h.desk.printClick(); });
    ASSERT_EQ(h.receipt.runs.size(), 1u);
    EXPECT_EQ(h.receipt.runs[0].back(),
              (ReceiptParam{QStringLiteral("fogyigeny"), QStringLiteral("Szervizbe átvétel")}));
    EXPECT_EQ(h.receipt.runs[0][8], (ReceiptParam{QStringLiteral("datum"), QString()}));
    EXPECT_EQ(h.caseBytes().size(), 0);
    EXPECT_TRUE(h.dialogs.seen.isEmpty());

    h.form.setClaimText(QString());
    runGuarded(h.dialogs, [&] { h.desk.printClick(); });
    EXPECT_EQ(h.dialogs.seen,
              Seen{QStringLiteral("notice: Nincs nyomtatandó adat vagy nem adtál meg minden adatot !!!")});
    EXPECT_EQ(h.receipt.runs.size(), 1u);
}

TEST(TorolClick, ClearsEverythingButTheSerialAndStartsAgain) {
    DeskHarness h;
    h.desk.FormCreate();
    h.fillCase();
    runGuarded(h.dialogs, [&] { h.desk.torolClick(); });
    EXPECT_EQ(h.form.text(Input::Editd), QString());
    EXPECT_EQ(h.form.text(Input::Editn), QString());
    EXPECT_EQ(h.form.text(Input::editid), QStringLiteral("0"));
    EXPECT_EQ(h.app.quits, 1);
    EXPECT_EQ(h.app.restarts, 1);
}

TEST(TorolClick, WithTheCaseFileGoneStaysAndSaysSo) {
    DeskHarness h;
    h.desk.FormCreate();
    h.fillCase();
    ASSERT_TRUE(QFile::remove(h.casePath()));
    runGuarded(h.dialogs, [&] { h.desk.torolClick(); });
    EXPECT_EQ(h.dialogs.seen, Seen{QStringLiteral("error: File not found.")});
    EXPECT_EQ(h.form.text(Input::Editn), QString());
    EXPECT_EQ(h.app.quits, 0);
    EXPECT_EQ(h.app.restarts, 0);
}

TEST(TorolClick, WhenTheProgramCannotBeStartedAgainStaysAndSaysWhy) {
    DeskHarness h;
    h.desk.FormCreate();
    h.fillCase();
    h.app.cannotStart = QStringLiteral("execv: No such file or directory");
    runGuarded(h.dialogs, [&] { h.desk.torolClick(); });
    EXPECT_EQ(
        h.dialogs.seen,
        Seen{QStringLiteral("error: A programot nem sikerült újra elindítani: execv: No such file or directory.")});
    EXPECT_EQ(h.app.restarts, 1);
    EXPECT_EQ(h.app.quits, 0);
    EXPECT_EQ(h.form.text(Input::Editn), QString());  // cleared before the restart was tried, as always
    EXPECT_EQ(h.form.text(Input::editid), QStringLiteral("0"));
}

TEST(KilepClick, EndsTheProgramWithoutAsking) {
    DeskHarness h;
    h.desk.FormCreate();
    h.fillCase();
    runGuarded(h.dialogs, [&] { h.desk.kilepClick(); });
    EXPECT_EQ(h.app.quits, 1);
    EXPECT_TRUE(h.dialogs.seen.isEmpty());
}

TEST(RunGuarded, ErrorBoxTextGetsAFullStopOnlyAfterLettersAndTheLike) {
    EXPECT_EQ(errorBoxText(QStringLiteral("Disk full")), QStringLiteral("Disk full."));
    EXPECT_EQ(errorBoxText(QStringLiteral("ends with.")), QStringLiteral("ends with."));
    EXPECT_EQ(errorBoxText(QStringLiteral("quoted \"x\"")), QStringLiteral("quoted \"x\""));
    EXPECT_EQ(errorBoxText(QStringLiteral("slash/")), QStringLiteral("slash/."));
    EXPECT_EQ(errorBoxText(QStringLiteral("dash-")), QStringLiteral("dash-"));
    EXPECT_EQ(errorBoxText(QString()), QString());

    DeskHarness h;
    runGuarded(h.dialogs, [] { throw std::runtime_error("boom"); });
    runGuarded(h.dialogs, [] { throw 42; });
    runGuarded(h.dialogs, [] { throw IoError(IoError::FileNotOpen); });
    runGuarded(h.dialogs, [] { throw IoError(IoError::NegativeSeek); });
    EXPECT_EQ(h.dialogs.seen, (Seen{QStringLiteral("error: boom."), QStringLiteral("error: Unknown error."),
                                    QStringLiteral("error: I/O error 103."), QStringLiteral("error: I/O error 131.")}));
}
