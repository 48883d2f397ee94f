#include "case_records.h"
#include "casetext/case_search.h"
#include "fake_desk.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tamarek;
using namespace tamarek::testing;

namespace {

TCaseRecord caseOf(const QString& name, std::int32_t serial, const QString& claim = QStringLiteral("Csere")) {
    return caseRecord({.name = name,
                       .cim = QStringLiteral("cím %1").arg(serial),
                       .telsz = QStringLiteral("tel"),
                       .ar = QStringLiteral("100"),
                       .sku = QStringLiteral("sku"),
                       .megn = QStringLiteral("megn"),
                       .hiba = QStringLiteral("egy\r\nkettő\rhárom\nnégy"),
                       .vasarlasido = QStringLiteral("múlt héten"),
                       .fogyigeny = claim,
                       .datum = 46000,
                       .sorszam = serial});
}

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(writeCaseFile(
            h.casePath(), {caseOf(QStringLiteral("Antal"), 7), caseOf(QStringLiteral("Kovács Dani"), 4),
                           caseOf(QStringLiteral("Kánya"), 4, QStringLiteral("Szervizbe átvétel")),
                           caseOf(QStringLiteral("KOVÁCS ÉVA"), -3), caseOf(QStringLiteral("Név Nélküli"), 9)}));
        h.desk.FormCreate();
        h.form.type(Input::Editn, QStringLiteral("félig beírt"));
        h.form.pickClaim(0);
        h.dialogs.seen.clear();
    }

    QString foundName(void (CaseDesk::*handler)(), const QString& typed) {
        h.dialogs.inputAnswers = {typed};
        h.dialogs.seen.clear();
        runGuarded(h.dialogs, [&] { (h.desk.*handler)(); });
        return h.form.text(Input::Editn);
    }

    DeskHarness h;
};

}  // namespace

TEST_F(SearchTest, SerialIsComparedAsDecimalTextAndTheLastMatchWins) {
    EXPECT_EQ(foundName(&CaseDesk::keresClick, QStringLiteral("7")), QStringLiteral("Antal"));
    EXPECT_EQ(h.dialogs.seen, Seen{QStringLiteral("input: Keresés / Keresendő sorszám / sorszám")});
    EXPECT_EQ(foundName(&CaseDesk::keresClick, QStringLiteral("4")), QStringLiteral("Kánya"));
    EXPECT_EQ(foundName(&CaseDesk::keresClick, QStringLiteral("-3")), QStringLiteral("KOVÁCS ÉVA"));
    for (const char* miss : {"07", " 7", "7 ", "+7", "$7", ""}) {
        EXPECT_EQ(foundName(&CaseDesk::keresClick, QString::fromUtf8(miss)), QString()) << miss;
        EXPECT_EQ(h.dialogs.seen.last(), QStringLiteral("notice: A keresett sorszám nem található.")) << miss;
    }
}

TEST_F(SearchTest, AFoundCaseFillsEveryInput) {
    foundName(&CaseDesk::keresClick, QStringLiteral("4"));
    EXPECT_EQ(h.form.text(Input::Editc), QStringLiteral("cím 4"));
    EXPECT_EQ(h.form.text(Input::Editt), QStringLiteral("tel"));
    EXPECT_EQ(h.form.text(Input::Editaru), QStringLiteral("100"));
    EXPECT_EQ(h.form.text(Input::Editsku), QStringLiteral("sku"));
    EXPECT_EQ(h.form.text(Input::Editmegnev), QStringLiteral("megn"));
    EXPECT_EQ(h.form.text(Input::hiba), QStringLiteral("egy\r\nkettő\r\nhárom\r\nnégy"));
    EXPECT_EQ(h.form.text(Input::Editvasido), QStringLiteral("múlt héten"));
    EXPECT_EQ(h.form.text(Input::Editd), QStringLiteral("2025. 12. 09."));
    EXPECT_EQ(h.form.text(Input::editid), QStringLiteral("4"));
    EXPECT_EQ(h.form.claimText(), QStringLiteral("Szervizbe átvétel"));
    EXPECT_EQ(h.form.caption, QStringLiteral("Garanciális ügyek  Kánya"));
    EXPECT_FALSE(h.form.saveVisible);
    EXPECT_FALSE(h.form.saveEnabled);
    EXPECT_EQ(h.dialogs.seen.size(), 1);  // the question only; no notice
}

TEST_F(SearchTest, NameMatchesPartsWithOnlyAsciiLettersFolded) {
    struct Case {
        const char* typed;
        const char* shown;  // the last match in file order, or "" for none
    };
    const Case cases[] = {
        {"an", "Kovács Dani"},  // ANTAL and KOVáCS DANI; not KáNYA
        {"ANT", "Antal"},
        {"ács", "Kovács Dani"},  // not KOVÁCS ÉVA
        {"kov", "KOVÁCS ÉVA"},   // both
        {"ÁCS", "KOVÁCS ÉVA"},
        {"ánya", "Kánya"},
        {"Ánya", ""},
        {"név", "Név Nélküli"},
        {"€", ""},
        {"漢", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(foundName(&CaseDesk::Mvkeresse1Click, QString::fromUtf8(c.typed)), QString::fromUtf8(c.shown))
            << c.typed;
        if (!*c.shown) {
            EXPECT_EQ(h.dialogs.seen.last(), QStringLiteral("notice: A keresett név nem található."));
        }
    }
}

TEST_F(SearchTest, NothingFoundKeepsDateSerialAndClaim) {
    const QString date = h.form.text(Input::Editd);
    const QString serial = h.form.text(Input::editid);
    EXPECT_EQ(foundName(&CaseDesk::Mvkeresse1Click, QStringLiteral("senki")), QString());
    EXPECT_EQ(h.form.caption, QStringLiteral("Garanciális ügyek  "));
    EXPECT_EQ(h.form.text(Input::Editd), date);
    EXPECT_EQ(h.form.text(Input::editid), serial);
    EXPECT_EQ(h.form.claimText(), QStringLiteral("Csere"));
    EXPECT_EQ(h.form.text(Input::Editc), QString());
    EXPECT_FALSE(h.form.saveVisible);
    EXPECT_FALSE(h.form.saveEnabled);
}

TEST_F(SearchTest, ACancelledQuestionSearchesForItsDefaultText) {
    h.dialogs.inputAnswers.clear();  // the fake answers Cancel
    runGuarded(h.dialogs, [&] { h.desk.keresClick(); });
    EXPECT_EQ(h.dialogs.seen.last(), QStringLiteral("notice: A keresett sorszám nem található."));
    runGuarded(h.dialogs, [&] { h.desk.Mvkeresse1Click(); });
    EXPECT_EQ(h.form.text(Input::Editn), QStringLiteral("Név Nélküli"));
}

TEST_F(SearchTest, AMissingCaseFileIsAnErrorNotANotice) {
    ASSERT_TRUE(QFile::remove(h.casePath()));
    EXPECT_EQ(foundName(&CaseDesk::keresClick, QStringLiteral("7")), QString());
    EXPECT_EQ(h.dialogs.seen.last(), QStringLiteral("error: File not found."));
    EXPECT_TRUE(h.form.saveEnabled);  // the last step was skipped
}

TEST_F(SearchTest, AStoredDateThatIsNoDateFailsAtTheDateWithTheNameShown) {
    TCaseRecord odd = caseOf(QStringLiteral("Dátum Nélkül"), 11, QStringLiteral("Visszavétel"));
    odd.setDatum(1e300);
    ASSERT_TRUE(writeCaseFile(h.casePath(), {odd}, true));
    EXPECT_EQ(foundName(&CaseDesk::keresClick, QStringLiteral("11")), QStringLiteral("Dátum Nélkül"));
    EXPECT_EQ(h.form.text(Input::Editvasido), QStringLiteral("múlt héten"));
    EXPECT_EQ(h.dialogs.seen.last(), QStringLiteral("error: Invalid date value."));
    // What comes after the date in the order of filling is not reached.
    EXPECT_EQ(h.form.text(Input::editid), QStringLiteral("5"));
    EXPECT_EQ(h.form.claimVisible, QStringLiteral("Csere"));
}

TEST(SearchQueries, OversizeNameLengthIsReadWithinTheField) {
    TCaseRecord r;
    std::fill(r.bytes().begin(), r.bytes().end(), 'x');
    r.bytes()[0] = 0xFF;
    EXPECT_TRUE(NameQuery(QString(40, QLatin1Char('X'))).matches(r.view()));
    EXPECT_FALSE(NameQuery(QString(41, QLatin1Char('X'))).matches(r.view()));
    EXPECT_TRUE(SerialQuery(QString::number(r.sorszam())).matches(r.view()));
}
