// tamarek-cases sync against a real PostgreSQL server: what it prints, its
// exit status, and the rows the database holds afterwards, byte for byte.
#include "case_records.h"
#include "central_test_db.h"
#include "desk_cases.h"
#include "sync_program.h"

#include "casetext/convert.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <limits>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tamarek {
namespace {

using testing::CaseFields;
using testing::caseRecord;
using testing::fileRecords;
using testing::numberedCases;
using testing::Outcome;
using testing::runCases;
using testing::saveAtDesk;
using testing::syncArgs;
using testing::TestDatabase;

const std::string kDesk = "budapest-1";

struct SyncStep {
    std::function<void(const QString& file)> change;  // what happens to the file before this sync
    int code;
    std::string out;
    std::string err;
    std::int64_t held;  // rows the database holds for the desk afterwards
};

struct SyncCase {
    const char* name;
    std::vector<SyncStep> steps;
};

auto fileOf(std::vector<TCaseRecord> records, QByteArray tail = {}) {
    return [records, tail](const QString& path) { ASSERT_TRUE(testing::writeCaseFile(path, records, false, tail)); };
}
auto saves(int from, int to) {
    return [from, to](const QString& path) { saveAtDesk(path, from, to); };
}
auto unchanged() {
    return [](const QString&) {};
}

std::string refusal(const std::string& why) {
    return "tamarek-cases: desk " + kDesk + ": the case file does not continue what was sent: " + why +
           "; nothing was sent\n";
}

std::vector<TCaseRecord> lastOneRenamed() {
    std::vector<TCaseRecord> r = numberedCases(0, 4);
    r[2].setText(field::name, QStringLiteral("Kovács Dany2"));
    return r;
}

const std::vector<SyncCase> kSyncCases = {
    {"FirstSyncOfASmallFile", {{fileOf(numberedCases(0, 3)), 0, "sent 3 cases; 3 held for desk budapest-1\n", "", 3}}},
    {"EmptyFileSendsNothing", {{fileOf({}), 0, "sent 0 cases; 0 held for desk budapest-1\n", "", 0}}},
    {"NextSyncAfterMoreSavesSendsOnlyThem",
     {{fileOf(numberedCases(0, 3)), 0, "sent 3 cases; 3 held for desk budapest-1\n", "", 3},
      {saves(3, 5), 0, "sent 2 cases; 5 held for desk budapest-1\n", "", 5},
      {saves(5, 6), 0, "sent 1 case; 6 held for desk budapest-1\n", "", 6}}},
    {"RepeatedSyncSendsNothing",
     {{fileOf(numberedCases(0, 3)), 0, "sent 3 cases; 3 held for desk budapest-1\n", "", 3},
      {unchanged(), 0, "sent 0 cases; 3 held for desk budapest-1\n", "", 3}}},
    {"PartialTailWaitsUntilTheSaveThatOverwritesIt",
     {{fileOf(numberedCases(0, 2), QByteArray(200, '\x55')), 0, "sent 2 cases; 2 held for desk budapest-1\n", "", 2},
      {saves(2, 3), 0, "sent 1 case; 3 held for desk budapest-1\n", "", 3}}},
    {"OldBackupWithFewerRecordsIsRefused",
     {{fileOf(numberedCases(0, 3)), 0, "sent 3 cases; 3 held for desk budapest-1\n", "", 3},
      {fileOf(numberedCases(0, 1)), 1, "",
       refusal("it holds 1 whole record but 3 were sent, so positions 1 to 2 are missing from it"), 3},
      {fileOf(numberedCases(0, 2)), 1, "",
       refusal("it holds 2 whole records but 3 were sent, so position 2 is missing from it"), 3}}},
    {"ChangedLastSentRecordIsRefusedAndNothingAfterItSent",
     {{fileOf(numberedCases(0, 3)), 0, "sent 3 cases; 3 held for desk budapest-1\n", "", 3},
      {fileOf(lastOneRenamed()), 1, "",
       refusal("the record at position 2 is not the one sent (it differs from the record sent in name)"), 3}}},
    {"AnotherDesksFileUnderTheSameIdIsRefused",
     {{fileOf(numberedCases(0, 3)), 0, "sent 3 cases; 3 held for desk budapest-1\n", "", 3},
      {fileOf({caseRecord({.name = QStringLiteral("Tóth Ede"),
                           .telsz = QStringLiteral("0670999"),
                           .datum = 46001,
                           .sorszam = 90}),
               caseRecord({.sorszam = 91}), caseRecord({.sorszam = 92}), caseRecord({.sorszam = 93})}),
       1, "",
       refusal("the record at position 2 is not the one sent (it differs from the record sent in name, sorszam)"), 3}}},
};

void PrintTo(const SyncCase& c, std::ostream* os) { *os << c.name; }

class SyncSteps : public ::testing::TestWithParam<SyncCase> {};

TEST_P(SyncSteps, PrintsHoldsAndRefusesAsExpected) {
    QTemporaryDir dir;
    TestDatabase central;
    const QString file = dir.filePath(QStringLiteral("garanciális_ügyek.gar"));
    std::vector<std::string> sent;
    int n = 0;
    for (const SyncStep& step : GetParam().steps) {
        SCOPED_TRACE("step " + std::to_string(++n));
        step.change(file);
        const Outcome r = runCases(syncArgs(kDesk, central.conninfo(), file));
        EXPECT_EQ(r.code, step.code);
        EXPECT_EQ(r.out, step.out);
        EXPECT_EQ(r.err, step.err);
        if (step.code == 0) {
            const auto records = fileRecords(file);
            sent.assign(records.begin(), records.begin() + step.held);
        }
        // A refused file changes nothing: the database still holds what was
        // sent before, byte for byte.
        EXPECT_EQ(central.records(kDesk), sent);
        EXPECT_EQ(central.sent(kDesk), step.held);
    }
}

INSTANTIATE_TEST_SUITE_P(Sync, SyncSteps, ::testing::ValuesIn(kSyncCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Sync, ColumnsAreDecodedAsListDecodesThem) {
    QTemporaryDir dir;
    TestDatabase central;
    const QString file = dir.filePath(QStringLiteral("cases.gar"));
    TCaseRecord plain = caseRecord({.cim = QStringLiteral("Győr, Árpád út 5."),
                                    .hiba = QStringLiteral("Zörög,\r\nnem \"indul\"\ttab\\"),
                                    .fogyigeny = QStringLiteral("Szervizbe átvétel"),
                                    .datum = 45292,
                                    .sorszam = -7});
    // Bytes no desk writes: a zero byte and a byte Windows-1250 leaves
    // undefined in the name, a length byte beyond its field, no date.
    TCaseRecord odd = caseRecord({.sorszam = 2147483647});
    const std::uint8_t name[] = {6, 'a', 'b', 0, 'c', 0x98, 0xF5};
    std::copy(std::begin(name), std::end(name), odd.bytes().begin() + field::name.offset);
    odd.bytes()[field::telsz.offset] = 200;
    odd.setDatum(std::numeric_limits<double>::quiet_NaN());
    ASSERT_TRUE(testing::writeCaseFile(file, {plain, odd}));

    ASSERT_EQ(runCases(syncArgs(kDesk, central.conninfo(), file)).code, 0);

    const auto rows = central.db().exec(
        "SELECT sorszam, coalesce(datum::text, 'NULL'), name, cim, telsz, ar, sku, megn, hiba, vasarlasido, "
        "fogyigeny FROM cases WHERE desk = $1 ORDER BY position",
        {{kDesk}});
    ASSERT_EQ(rows.rows(), 2);
    const TCaseRecord* records[] = {&plain, &odd};
    for (int i = 0; i < 2; ++i) {
        const RecordView r = records[i]->view();
        EXPECT_EQ(rows.integer(i, 0), r.sorszam());
        const QString date = isoDate(r.datum());
        EXPECT_EQ(rows.text(i, 1), date.isEmpty() ? "NULL" : date.toStdString());
        int column = 2;
        for (const CaseField& f : kCaseFields) {
            if (f.kind != FieldKind::Text) continue;
            EXPECT_EQ(rows.text(i, column++), r.text(f).remove(QChar(0)).toStdString()) << f.name;
        }
    }
    EXPECT_EQ(rows.text(0, 1), "2024-01-01");
    EXPECT_EQ(rows.text(0, 3), "Győr, Árpád út 5.");
    EXPECT_EQ(rows.text(1, 2), "abc\xC2\x98ő");  // the zero byte left out
    EXPECT_EQ(rows.text(1, 1), "NULL");
    EXPECT_EQ(central.records(kDesk), fileRecords(file));
}

// A connection string that libpq cannot read or that leads nowhere, with a
// password holding what breaks naive quoting and scrubbing: the message is
// the program's own line, naming host, port, database and user, and holds no
// piece of the password in any form.
struct BadConnection {
    const char* name;
    std::string conninfo;  // {socket} stands for the test server's socket folder
    std::string err;       // how the line starts after "tamarek-cases: "; the whole line where it can be known
    std::vector<std::string> secrets;  // pieces of the password
    QStringList env = {};
};

std::string withSocket(std::string text, const std::string& socket) {
    for (std::size_t at; (at = text.find("{socket}")) != std::string::npos;) text.replace(at, 8, socket);
    return text;
}

TEST(Sync, AWrongConnectionStringGivesOneLineWithoutThePasswordAndExit2) {
    QTemporaryDir dir;
    TestDatabase central;
    const QString file = dir.filePath(QStringLiteral("cases.gar"));
    ASSERT_TRUE(testing::writeCaseFile(file, numberedCases(0, 2)));
    const std::string socket = central.conninfo().substr(5, central.conninfo().find(' ') - 5);
    const std::string invalid = "the connection string (--db) is not valid: ";
    const std::string nowhere =
        " on /nowhere port 5432 as user desk: No such file or directory Is the server running locally and accepting "
        "connections on that socket?";
    const BadConnection cases[] = {
        {"a quote in a URI's password, no closing bracket",
         "postgresql://desk:My\"S3cretPw@[::1/tamarek",
         invalid + "an IPv6 host address has no closing \"]\"",
         {"S3cretPw", "My\""}},
        {"an apostrophe ends a quoted password",
         "host=/nowhere user=desk password='it's Zq7'",
         invalid + "a keyword has no \"=\" after it",
         {"Zq7", "it's"}},
        {"a space in an unquoted password",
         "host=/nowhere password=Big Zq7 user=desk",
         invalid + "a keyword has no \"=\" after it",
         {"Zq7"}},
        {"a backslash escapes the closing quote",
         "host=/nowhere password='Zq7\\'x",
         invalid + "a quoted value has no closing quote",
         {"Zq7"}},
        {"a bare percent sign in a URI's password",
         "postgresql://desk:100%Zq7@localhost/db",
         invalid + "a \"%\" is not followed by two hexadecimal digits",
         {"Zq7", "100%"}},
        {"a bare @ in a URI's password",
         "postgresql://desk:Zq@7xW@localhost/db",
         invalid + "the URI holds an \"@\" after its user name and password (in those, an \"@\" is written %40 "
                   "and a \"/\" %2F)",
         {"7xW"}},
        {"a bare / in a URI's password",
         "postgresql://desk:Zq/7xW@localhost/db",
         invalid + "the URI holds an \"@\" after its user name and password (in those, an \"@\" is written %40 "
                   "and a \"/\" %2F)",
         {"Zq", "7xW"}},
        {"accents and a space in a URI's password, a misspelt parameter",
         "postgresql://desk:Árvíz tűrő@localhost/db?hots=/nowhere",
         invalid + "a URI parameter names an option libpq does not know",
         {"Árvíz", "tűrő"}},
        {"a character after an IPv6 address",
         "postgresql://desk:Zq7@[::1]x/db",
         invalid + "an unexpected character at position 28 of the URI",
         {"Zq7"}},
        {"an unknown keyword", "host=/nowhere passwd=Zq7", invalid + "it names an option libpq does not know", {"Zq7"}},
        {"percent-encoded quotes, no server",
         "postgresql://desk:My%22Zq7%27%40@/db?host=/nowhere",
         "cannot connect to database db" + nowhere,
         {"Zq7"}},
        {"the password e",
         "host=/nowhere user=desk dbname=tamarek password=e",
         "cannot connect to database tamarek" + nowhere,
         {}},
        {"PGPASSWORD user",
         "host=/nowhere user=desk dbname=tamarek",
         "cannot connect to database tamarek" + nowhere,
         {},
         {"PGPASSWORD=user"}},
        {"PGPASSWORD with every odd character, ports that do not match the hosts",
         "host=/nowhere port=5432,5433 user=desk dbname=tamarek",
         "cannot connect to database tamarek on /nowhere port 5432,5433 as user desk: could not match 2 port "
         "numbers to 1 hosts",
         {"Zq7"},
         {"PGPASSWORD=Zq7\"'@%\\ á"}},
        {"a host that is not there",
         "postgresql://desk:Zq7%22@nohost.invalid/db",
         "cannot connect to database db on nohost.invalid port 5432 as user desk: could not translate host name "
         "\"...\" to address: ",
         {"Zq7"}},
        {"the server has no such database",
         "host={socket} user=tamarek password=Zq7\"x dbname=nodb",
         "cannot connect to database nodb on {socket} port 5432 as user tamarek: FATAL: database \"...\" does not "
         "exist",
         {"Zq7"}},
        {"the server has no such role, every odd character percent-encoded",
         "postgresql://ghost:%22%27%40%25%5C%20%C3%A1Zq7@/postgres?host={socket}",
         "cannot connect to database postgres on {socket} port 5432 as user ghost: FATAL: role \"...\" does not "
         "exist",
         {"Zq7"}},
    };
    for (const BadConnection& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome r = runCases(syncArgs(kDesk, withSocket(c.conninfo, socket), file), c.env);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        const std::string err = "tamarek-cases: " + withSocket(c.err, socket);
        EXPECT_EQ(r.err.rfind(err, 0), 0u) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        // An expected start that ends in a space leaves the rest to the system
        // (the resolver's own words); the others are the whole line.
        if (err.back() != ' ') {
            EXPECT_EQ(r.err, err + "\n");
        }
        for (const std::string& secret : c.secrets) EXPECT_EQ(r.err.find(secret), std::string::npos) << r.err;
    }
}

// A host that takes the connection and never answers: connect_timeout ends
// the wait as it would in libpq, with the program's own line.
TEST(Sync, AServerThatNeverAnswersIsGivenUpAfterConnectTimeout) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cases.gar"));
    ASSERT_TRUE(testing::writeCaseFile(file, numberedCases(0, 1)));
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), size), 0);
    ASSERT_EQ(::listen(listener, 4), 0);  // connections wait in the queue, never accepted
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), 0);
    const std::string port = std::to_string(ntohs(address.sin_port));

    const Outcome r = runCases(
        syncArgs(kDesk, "host=127.0.0.1 port=" + port + " user=desk dbname=tamarek connect_timeout=2", file));
    ::close(listener);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "tamarek-cases: cannot connect to database tamarek on 127.0.0.1 port " + port +
                         " as user desk: timeout expired\n");
}

// TLS is libpq's, asked for with sslmode: this server takes TCP connections
// only with TLS, and the sync checks its certificate.
TEST(Sync, TravelsOverTlsWhenSslmodeAsksForItAndIsRefusedWithoutIt) {
    QTemporaryDir dir;
    testing::OwnServer server(dir.filePath(QStringLiteral("server")), 20000 + ::getpid() % 30000);
    TestDatabase central(server.folder());
    const QString file = dir.filePath(QStringLiteral("cases.gar"));
    ASSERT_TRUE(testing::writeCaseFile(file, numberedCases(0, 2)));

    const Outcome plain = runCases(syncArgs(kDesk, central.conninfo() + " sslmode=disable", file));
    EXPECT_EQ(plain.code, 2);
    EXPECT_NE(plain.err.find("no encryption"), std::string::npos) << plain.err;
    const Outcome tls = runCases(
        syncArgs(kDesk, central.conninfo() + " sslmode=verify-full sslrootcert=" + server.certificate(), file));
    EXPECT_EQ(tls.code, 0) << tls.err;
    EXPECT_EQ(tls.out, "sent 2 cases; 2 held for desk budapest-1\n");
    EXPECT_EQ(central.records(kDesk), fileRecords(file));
}

TEST(Sync, TheCommandLineIsCheckedBeforeAnythingIsSent) {
    const struct {
        QStringList args;
        std::string err;
    } cases[] = {
        {{"sync", "--db", "x"}, "tamarek-cases: sync needs --desk ID\n"},
        {{"sync", "--desk", "a"}, "tamarek-cases: sync needs --db CONNINFO\n"},
        {{"sync", "--desk", "", "--db", "x"}, "tamarek-cases: the desk ID is empty\n"},
        {{"sync", "--desk", "a\tb", "--db", "x"}, "tamarek-cases: the desk ID holds a control character\n"},
        {{"sync", "--desk", QString(65, QLatin1Char('d')), "--db", "x"},
         "tamarek-cases: the desk ID is longer than 64 bytes\n"},
    };
    for (const auto& c : cases) {
        const Outcome r = runCases(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, c.err + "Try 'tamarek-cases --help'.\n");
    }
    // Bytes that are no UTF-8 reach the program only from a shell: a
    // QString argument is always valid text. Plain and under --watch alike,
    // the server is never asked.
    for (const char* watch : {"", "--watch"}) {
        QProcess p;
        p.start(QStringLiteral("/bin/sh"),
                {QStringLiteral("-c"),
                 QStringLiteral("exec \"$0\" sync %1 --desk \"$(printf 'bad\\377')\" --db 'host=/nowhere' x.gar")
                     .arg(QLatin1String(watch)),
                 QStringLiteral(TAMAREK_CASES_EXE)});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 2) << watch;
        EXPECT_EQ(p.readAllStandardError().toStdString(),
                  "tamarek-cases: the desk ID is not valid UTF-8\nTry 'tamarek-cases --help'.\n")
            << watch;
    }
}

TEST(Sync, AMissingCaseFileIsNamedWithTheDesksErrorText) {
    QTemporaryDir dir;
    TestDatabase central;
    const QString file = dir.filePath(QStringLiteral("nincs.gar"));
    const Outcome r = runCases(syncArgs(kDesk, central.conninfo(), file));
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "tamarek-cases: " + file.toStdString() + ": File not found\n");
    EXPECT_EQ(central.sent(kDesk), -1);
}

// The desk's login docs/head-office.md sets up: it may insert its desk's
// rows and call the sync's two functions, and a sync needs no more; the
// office's login, which may only read, is refused cleanly.
TEST(Sync, ADesksOwnLoginSyncsAndOneThatMayOnlyReadIsRefusedCleanly) {
    QTemporaryDir dir;
    TestDatabase central;
    const QString file = dir.filePath(QStringLiteral("cases.gar"));
    ASSERT_TRUE(testing::writeCaseFile(file, numberedCases(0, 3)));
    ASSERT_EQ(runCases(syncArgs("first", central.conninfo(), file)).code, 0);  // the owner creates the tables
    central.createShopRoles();
    const std::string desk = central.deskLogin(kDesk);

    testing::addEntries(file, 2);
    const Outcome ok = runCases(syncArgs(kDesk, desk, file));
    EXPECT_EQ(ok.code, 0) << ok.err;
    EXPECT_EQ(ok.out, "sent 3 cases; 3 held for desk budapest-1\nsent 2 journal entries; 2 held for desk budapest-1\n");
    testing::addEntries(file, 1);
    const Outcome next = runCases(syncArgs(kDesk, desk, file));
    EXPECT_EQ(next.out, "sent 0 cases; 3 held for desk budapest-1\nsent 1 journal entry; 3 held for desk budapest-1\n")
        << next.err;
    // The last record sent, which the login may not select, still names
    // the fields in which a file differs.
    std::vector<TCaseRecord> changed = numberedCases(0, 3);
    changed[2].setText(field::name, QStringLiteral("Kovács Dany2"));
    ASSERT_TRUE(testing::writeCaseFile(file, changed));
    const Outcome mismatch = runCases(syncArgs(kDesk, desk, file));
    EXPECT_EQ(mismatch.code, 1);
    EXPECT_EQ(mismatch.err,
              refusal("the record at position 2 is not the one sent (it differs from the record sent in name)"));
    ASSERT_TRUE(testing::writeCaseFile(file, numberedCases(0, 4)));
    const Outcome refused = runCases(syncArgs(kDesk, central.officeLogin(), file));
    EXPECT_EQ(refused.code, 2);
    EXPECT_EQ(refused.err,
              "tamarek-cases: the database refused a statement: ERROR: permission denied for function "
              "tamarek_begin_sync\n");
    EXPECT_EQ(central.rowCount(kDesk), 3);
    EXPECT_EQ(central.sent(kDesk), 3);
}

// A desk with one case sent; then `sql` changes the database and the desk
// saves one more case. The outcome of the next sync.
Outcome nextSyncAfter(TestDatabase& central, const char* sql) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cases.gar"));
    EXPECT_TRUE(testing::writeCaseFile(file, numberedCases(0, 1)));
    EXPECT_EQ(runCases(syncArgs(kDesk, central.conninfo(), file)).code, 0);
    central.db().run(sql);
    saveAtDesk(file, 1, 2);
    return runCases(syncArgs(kDesk, central.conninfo(), file));
}

// Tables of another version do not mend themselves: a person has to look.
TEST(Sync, TablesOfAnotherVersionAreLeftAloneWithStatus1) {
    TestDatabase central;
    const Outcome r = nextSyncAfter(central, "UPDATE tamarek_schema SET version = 6");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tamarek-cases: the database's tables are of version 6; this tamarek-cases knows version 5\n");
    EXPECT_EQ(central.rowCount(kDesk), 1);
}

// The customers the manager's report counts: the docs' query of customers
// with more than one claim, over phone_key, finds one customer for every
// spelling of a number.
TEST(Sync, PhoneKeyGroupsEverySpellingOfANumberAsTheReportDoes) {
    QTemporaryDir dir;
    TestDatabase central;
    const QString file = dir.filePath(QStringLiteral("cases.gar"));
    std::vector<TCaseRecord> cases;
    for (const char* telsz : {"+36 301234567", "0036301234567", "06 30 1234567", "06-20/1234567", "nincs", ""})
        cases.push_back(caseRecord({.telsz = QString::fromUtf8(telsz), .sorszam = static_cast<int>(cases.size())}));
    ASSERT_TRUE(testing::writeCaseFile(file, cases));
    ASSERT_EQ(runCases(syncArgs(kDesk, central.conninfo(), file)).code, 0);

    const auto keys = central.db().exec("SELECT phone_key FROM cases ORDER BY position");
    const std::vector<std::string> expected = {"301234567", "301234567", "301234567", "201234567", "", ""};
    ASSERT_EQ(keys.rows(), static_cast<int>(expected.size()));
    for (int i = 0; i < keys.rows(); ++i) EXPECT_EQ(keys.text(i, 0), expected[static_cast<std::size_t>(i)]) << i;
    const auto repeat = central.db().exec(
        "SELECT phone_key, count(*) AS claims FROM cases WHERE phone_key <> '' GROUP BY phone_key "
        "HAVING count(*) > 1 ORDER BY claims DESC");
    ASSERT_EQ(repeat.rows(), 1);
    EXPECT_EQ(repeat.text(0, 0), "301234567");
    EXPECT_EQ(repeat.integer(0, 1), 3);
}

// A database of version 1: its rows get their phone_key, and the tables the
// journal's, from the first sync by the tables' owner; a desk's role may not
// change the tables, and is refused until the owner has.
TEST(Sync, TablesOfVersion1GainPhoneKeyFilledForTheRowsHeldWhenTheOwnerSyncs) {
    QTemporaryDir dir;
    TestDatabase central;
    const QString file = dir.filePath(QStringLiteral("cases.gar"));
    std::vector<TCaseRecord> cases;
    for (const char* telsz : {"+36 301234567", "06 30 1234567", "a \"b\", c", "06 20 1234567"})
        cases.push_back(caseRecord({.telsz = QString::fromUtf8(telsz), .sorszam = static_cast<int>(cases.size())}));
    ASSERT_TRUE(testing::writeCaseFile(file, cases));
    central.holdAsVersion1("other", file);
    central.holdAsVersion1(kDesk, file);
    const std::string desks = "desk_" + central.name();
    central.db().run(("CREATE ROLE " + desks + " LOGIN; GRANT SELECT, INSERT, UPDATE ON cases, desks TO " + desks +
                      "; GRANT SELECT ON tamarek_schema TO " + desks)
                         .c_str());
    saveAtDesk(file, 4, 5);

    const Outcome refused = runCases(syncArgs(kDesk, central.conninfo() + " user=" + desks, file));
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err,
              "tamarek-cases: the database's tables are of version 1; this tamarek-cases knows version 5, and only a "
              "sync by the tables' owner brings them to it (one run, as for setting them up)\n");
    EXPECT_EQ(central.rowCount(kDesk), 4);
    EXPECT_EQ(central.db().exec("SELECT version FROM tamarek_schema").integer(0, 0), 1);

    const Outcome owner = runCases(syncArgs(kDesk, central.conninfo(), file));
    EXPECT_EQ(owner.code, 0) << owner.err;
    EXPECT_EQ(owner.out, "sent 1 case; 5 held for desk budapest-1\n");
    EXPECT_EQ(central.db().exec("SELECT version FROM tamarek_schema").integer(0, 0), 5);
    const auto keys = central.db().exec("SELECT desk, phone_key FROM cases ORDER BY desk COLLATE \"C\", position");
    // budapest-1's four and the one saved since (the desk's "0630123456"),
    // then the other desk's four.
    const std::vector<std::string> expected = {"301234567", "301234567", "", "201234567", "30123456",
                                               "301234567", "301234567", "", "201234567"};
    ASSERT_EQ(keys.rows(), static_cast<int>(expected.size()));
    for (int i = 0; i < keys.rows(); ++i)
        EXPECT_EQ(keys.text(i, 1), expected[static_cast<std::size_t>(i)]) << keys.text(i, 0) << " " << i;
    // The column is as a new database has it: no row without a key.
    EXPECT_EQ(central.db()
                  .exec("SELECT is_nullable FROM information_schema.columns WHERE table_name = 'cases' AND "
                        "column_name = 'phone_key'")
                  .text(0, 0),
              "NO");
    // The old shared role may no longer take part in a sync: refused. A
    // login of the desk's own, bound to it, syncs from now on.
    saveAtDesk(file, 5, 6);
    const Outcome unbound = runCases(syncArgs(kDesk, central.conninfo() + " user=" + desks, file));
    EXPECT_EQ(unbound.code, 2);
    EXPECT_EQ(unbound.err,
              "tamarek-cases: the database refused a statement: ERROR: permission denied for function "
              "tamarek_begin_sync\n");
    central.createShopRoles();
    const Outcome again = runCases(syncArgs(kDesk, central.deskLogin(kDesk), file));
    EXPECT_EQ(again.code, 0) << again.err;
    EXPECT_EQ(central.rowCount(kDesk), 6);
    central.db().run(("DROP OWNED BY " + desks + "; DROP ROLE " + desks).c_str());
}

// What the server tells a session besides answers (a trigger's RAISE, a
// warning when it logs in) is not the program's to print: a sync says only
// its own line.
TEST(Sync, WarningsFromTheServerDoNotReachTheOutput) {
    TestDatabase central;
    const Outcome r = nextSyncAfter(
        central,
        "CREATE FUNCTION warn() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
        " RAISE WARNING 'a trigger''s warning'; RAISE NOTICE 'a trigger''s notice'; RETURN NEW; END $$;"
        "CREATE TRIGGER warn BEFORE UPDATE ON desks FOR EACH ROW EXECUTE FUNCTION warn();"
        // The server warns of this at every login, as after an upgrade of the C library.
        "UPDATE pg_database SET datcollversion = 'an older one' WHERE datname = current_database();");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "sent 1 case; 2 held for desk budapest-1\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(central.sent(kDesk), 2);
}

}  // namespace
}  // namespace tamarek
