// tamarek-cases run in this process: the CSV, the searches, the check and the
// command line, compared byte for byte with what a shop would see.
#include "cli/cases_command.h"
#include "case_fixture.h"
#include "cases_run.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <new>
#include <set>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <system_error>

namespace tamarek {
namespace {

using testing::makeCase;
using testing::setByte;
using testing::writeCaseFile;

using Result = testing::CasesResult;
using testing::runCases;

const std::string kHeader = "sorszam,datum,name,cim,telsz,megn,ar,sku,vasarlasido,fogyigeny,hiba\r\n";

// The names of the rows of a CSV whose fields hold no comma, quote or break.
std::vector<std::string> namesIn(const std::string& csv) {
    std::vector<std::string> names;
    std::size_t at = csv.find("\r\n");
    while (at != std::string::npos && at + 2 < csv.size()) {
        const std::size_t end = csv.find("\r\n", at + 2);
        std::stringstream row(csv.substr(at + 2, end - at - 2));
        std::string cell;
        for (int i = 0; i < 3; ++i) std::getline(row, cell, ',');
        names.push_back(cell);
        at = end;
    }
    return names;
}

class CasesCommand : public ::testing::Test {
protected:
    QTemporaryDir dir;
};

TEST_F(CasesCommand, ListWritesEveryCaseAsQuotedUtf8CsvInFileOrder) {
    TCaseRecord first = makeCase(0, QStringLiteral("Kovács Dani"), 2.0);
    first.setText(field::hiba, QStringLiteral("a\r\nb\r\nc"));
    first.setText(field::fogyigeny, QStringLiteral("Visszavétel"));
    TCaseRecord second = makeCase(-3, QStringLiteral("Nagy, \"Tibi\""), 45000.0);
    second.setText(field::fogyigeny, QStringLiteral("Szervizbe átvétel"));
    const std::string path = writeCaseFile(dir, {first, second});

    const Result r = runCases({"list", path});

    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, kHeader +
                         "0,1900-01-01,Kovács Dani,Fő utca 1,06301234567,Gőzölős vasaló,12990,VAS-20,2023 tavasz,"
                         "Visszavétel,\"a\r\nb\r\nc\"\r\n"
                         "-3,2023-03-15,\"Nagy, \"\"Tibi\"\"\",Fő utca 1,06301234567,Gőzölős vasaló,12990,VAS-20,"
                         "2023 tavasz,Szervizbe átvétel,Nem melegszik\r\n");
}

TEST_F(CasesCommand, ListOfAnEmptyFileIsTheHeaderAlone) {
    const Result r = runCases({"list", writeCaseFile(dir, {})});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, kHeader);
}

TEST_F(CasesCommand, ListLeavesOutATornTailAndReadsAnOversizeLengthWithinItsField) {
    TCaseRecord r = makeCase(5, QString(40, QLatin1Char('X')));
    setByte(r, field::name.offset, 255);  // would run into cim and beyond
    const std::string path = writeCaseFile(dir, {r}, QByteArray(100, 'Z'));

    const Result res = runCases({"list", path});

    EXPECT_EQ(res.code, 0);
    EXPECT_EQ(res.out, kHeader + "5,2023-03-15," + std::string(40, 'X') +
                           ",Fő utca 1,06301234567,Gőzölős vasaló,12990,VAS-20,2023 tavasz,Csere,Nem melegszik\r\n");
}

TEST_F(CasesCommand, ListShowsADateThatIsNoDateAsAnEmptyField) {
    const std::string path = writeCaseFile(dir, {makeCase(1, QStringLiteral("A"), 1e300)});
    const Result r = runCases({"list", path});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out.substr(kHeader.size(), 6), "1,,A,F");
}

TEST_F(CasesCommand, FindBySerialComparesTheSerialWrittenInDecimal) {
    const std::string path = writeCaseFile(
        dir, {makeCase(7, QStringLiteral("Első")), makeCase(70, QStringLiteral("Hetven")),
              makeCase(-3, QStringLiteral("Negatív")), makeCase(7, QStringLiteral("Második"))});
    const struct {
        std::string text;
        std::vector<std::string> names;
    } cases[] = {
        {"7", {"Első", "Második"}},  // every match, in file order
        {"70", {"Hetven"}},
        {"-3", {"Negatív"}},
        {"07", {}},
        {" 7", {}},
        {"+7", {}},
        {"7 ", {}},
        {"4294967303", {}},  // 7 + 2^32
        {"", {}},
        {"sorszám", {}},
    };
    for (const auto& c : cases) {
        const Result r = runCases({"find", "--serial", c.text, path});
        EXPECT_EQ(r.code, 0) << c.text;
        EXPECT_EQ(r.out.substr(0, kHeader.size()), kHeader) << c.text;
        EXPECT_EQ(namesIn(r.out), c.names) << "serial text '" << c.text << "'";
    }
}

TEST_F(CasesCommand, FindByNameFoldsOnlyAToZ) {
    const std::string path = writeCaseFile(
        dir, {makeCase(1, QStringLiteral("Antal")), makeCase(2, QStringLiteral("Kovács Dani")),
              makeCase(3, QStringLiteral("Kánya")), makeCase(4, QStringLiteral("KOVÁCS ÉVA")),
              makeCase(5, QStringLiteral("Névtelen Béla"))});
    const struct {
        std::string text;
        std::vector<std::string> names;
    } cases[] = {
        {"an", {"Antal", "Kovács Dani"}},  // not Kánya: KáNYA holds no AN
        {"kov", {"Kovács Dani", "KOVÁCS ÉVA"}},
        {"ács", {"Kovács Dani"}},
        {"ÁCS", {"KOVÁCS ÉVA"}},
        {"név", {"Névtelen Béla"}},
        {"NÉV", {}},
        {"a b", {}},
        {"", {}},
        {"Жан", {}},  // letters the code page cannot hold occur in no name
    };
    for (const auto& c : cases) {
        const Result r = runCases({"find", "--name", c.text, path});
        EXPECT_EQ(r.code, 0) << c.text;
        EXPECT_EQ(namesIn(r.out), c.names) << "name text '" << c.text << "'";
    }
}

TEST_F(CasesCommand, FindTakesItsTextInEitherFormAndAFileAfterDoubleDash) {
    const std::string path = writeCaseFile(dir, {makeCase(-3, QStringLiteral("Negatív"))});
    const std::string dashed = writeCaseFile(dir, {makeCase(-3, QStringLiteral("Negatív"))}, {},
                                             QStringLiteral("-cases.gar"));
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    const Result afterDashes = runCases({"find", "--serial=-3", "--", "-cases.gar"});
    QDir::setCurrent(before);

    EXPECT_EQ(afterDashes.code, 0) << afterDashes.err;
    EXPECT_EQ(namesIn(afterDashes.out), std::vector<std::string>{"Negatív"});
    EXPECT_EQ(namesIn(runCases({"find", "--serial", "-3", path}).out), std::vector<std::string>{"Negatív"});
    EXPECT_EQ(namesIn(runCases({"find", "--name=gat", path}).out), std::vector<std::string>{"Negatív"});
    // The word after --name is the text, even one that looks like an option.
    const Result helpAsText = runCases({"find", "--name", "--help", path});
    EXPECT_EQ(helpAsText.code, 0);
    EXPECT_EQ(helpAsText.out, kHeader);
}

TEST_F(CasesCommand, CheckOfAFileTheDeskWroteIsClean) {
    // The limits of what the desk writes: full fields, the first and last
    // day it can hold, each of the three claims.
    TCaseRecord full = makeCase(1, QString(40, QLatin1Char('N')), -693593.0);
    full.setText(field::hiba, QString(255, QLatin1Char('h')));
    full.setText(field::fogyigeny, QStringLiteral("Visszavétel"));
    TCaseRecord last = makeCase(2, QStringLiteral("B"), 2958465.0);
    last.setText(field::fogyigeny, QStringLiteral("Szervizbe átvétel"));
    const std::string path = writeCaseFile(dir, {full, last, makeCase(3, QStringLiteral("C"), 0.0)});

    const Result r = runCases({"check", path});

    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "whole records: 3\n"
              "partial record at the end: none\n"
              "records the desk would not have written: none\n");
}

TEST_F(CasesCommand, CheckReportsEachRecordTheDeskWouldNotHaveWritten) {
    TCaseRecord longName = makeCase(2, QStringLiteral("Antal"));
    setByte(longName, field::name.offset, 41);
    setByte(longName, field::telsz.offset, 200);
    TCaseRecord lowerClaim = makeCase(3, QStringLiteral("C"));
    lowerClaim.setText(field::fogyigeny, QStringLiteral("csere"));
    TCaseRecord claimTooLong = makeCase(4, QStringLiteral("D"));
    setByte(claimTooLong, field::fogyigeny.offset, 20);
    const std::string path = writeCaseFile(
        dir,
        {makeCase(1, QStringLiteral("A")), longName, lowerClaim, claimTooLong,
         makeCase(5, QStringLiteral("E"), 45000.5), makeCase(6, QStringLiteral("F"), -693594.0),
         makeCase(7, QStringLiteral("G"), 2958466.0),
         makeCase(8, QStringLiteral("H"), std::numeric_limits<double>::quiet_NaN()),
         makeCase(9, QStringLiteral("I"), -std::numeric_limits<double>::infinity()),
         makeCase(10, QStringLiteral("J"), 3e9 + 0.5)},
        QByteArray(100, 'Z'));

    const Result r = runCases({"check", path});

    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              "position 1 (byte 488, sorszam 2): name: length byte 41 is beyond the field's capacity of 40\n"
              "position 1 (byte 488, sorszam 2): telsz: length byte 200 is beyond the field's capacity of 13\n"
              "position 2 (byte 976, sorszam 3): fogyigeny: \"csere\" is none of the three claims\n"
              "position 3 (byte 1464, sorszam 4): fogyigeny: length byte 20 is beyond the field's capacity of 19\n"
              "position 4 (byte 1952, sorszam 5): datum: 45000.5 has a time of day\n"
              "position 5 (byte 2440, sorszam 6): datum: -693594 is outside years 1 to 9999\n"
              "position 6 (byte 2928, sorszam 7): datum: 2958466 is outside years 1 to 9999\n"
              "position 7 (byte 3416, sorszam 8): datum: nan is not a finite number\n"
              "position 8 (byte 3904, sorszam 9): datum: -inf is not a finite number\n"
              "position 9 (byte 4392, sorszam 10): datum: 3000000000.5 is outside years 1 to 9999\n"
              "position 9 (byte 4392, sorszam 10): datum: 3000000000.5 has a time of day\n"
              "whole records: 10\n"
              "partial record at the end: 100 bytes at byte 4880 (the desk does not count it; its next save "
              "writes over it)\n"
              "records the desk would not have written: 9\n");
}

// A file of zeros (a sparse file of gigabytes) has a finding in every
// record: the first hundred are listed, the rest counted.
TEST_F(CasesCommand, CheckListsTheFirstHundredFindingsAndCountsTheRest) {
    const QString path = dir.filePath(QStringLiteral("nullák.gar"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(488 * 150, '\0'));
    f.close();
    const Result r = runCases({"check", path.toStdString()});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 104) << r.out;
    EXPECT_NE(r.out.find("\n50 more findings in the records (the first 100 are listed)\nwhole records: 150\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("records the desk would not have written: 150"), std::string::npos);
}

TEST_F(CasesCommand, CheckCountsATornTailAloneAsAFinding) {
    const Result r = runCases({"check", writeCaseFile(dir, {makeCase(1, QStringLiteral("A"))}, QByteArray(487, 1))});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out,
              "whole records: 1\n"
              "partial record at the end: 487 bytes at byte 488 (the desk does not count it; its next save writes "
              "over it)\n"
              "records the desk would not have written: none\n");
}

TEST_F(CasesCommand, AFileThatCannotBeReadIsReportedInTheCaseFilesErrorTexts) {
    const std::string missing = dir.filePath(QStringLiteral("nincs.gar")).toStdString();
    const std::string folder = dir.path().toStdString();
#ifdef _WIN32
    const std::string kMissingFolderText = "Invalid filename";
#else
    const std::string kMissingFolderText = "File not found";
#endif
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"list", missing}, "tamarek-cases: " + missing + ": File not found\n"},
        {{"find", "--name", "a", missing}, "tamarek-cases: " + missing + ": File not found\n"},
        {{"check", missing}, "tamarek-cases: " + missing + ": File not found\n"},
        {{"list", folder}, "tamarek-cases: " + folder + ": File access denied\n"},
        {{"check", folder}, "tamarek-cases: " + folder + ": File access denied\n"},
        // A missing folder: Windows' own number for it is 3, "Invalid filename".
        {{"list", missing + "/x.gar"}, "tamarek-cases: " + missing + "/x.gar: " + kMissingFolderText + "\n"},
    };
    for (const auto& c : cases) {
        const Result r = runCases(c.args);
        EXPECT_EQ(r.code, 2) << c.args.back();
        EXPECT_EQ(r.out, "") << "nothing is written before the file is open";
        EXPECT_EQ(r.err, c.err);
    }
}

TEST_F(CasesCommand, AWrongCommandLineSaysWhatIsWrongAndExitsWith2) {
    const std::string path = writeCaseFile(dir, {makeCase(1, QStringLiteral("A"))});
    const struct {
        std::vector<std::string> args;
        std::string firstLine;
    } cases[] = {
        {{}, "tamarek-cases: no command given"},
        {{"--frob"}, "tamarek-cases: unknown option '--frob'"},
        {{"show", path}, "tamarek-cases: unknown command 'show'"},
        {{"list", "--frob", path}, "tamarek-cases: unknown option '--frob'"},
        {{"check", "-x", path}, "tamarek-cases: unknown option '-x'"},
        {{"list", "--serial", "1", path}, "tamarek-cases: unknown option '--serial'"},
        {{"list", path, path}, "tamarek-cases: more than one FILE given ('" + path + "', '" + path + "')"},
        {{"find", path}, "tamarek-cases: find needs --serial TEXT or --name TEXT"},
        {{"find", "--name"}, "tamarek-cases: option '--name' needs a TEXT"},
        // A plain switch given a value is told so, not called unknown.
        {{"status", "--open=yes", path}, "tamarek-cases: option '--open' takes no value"},
        {{"sync", "--watch=1", "--desk", "d", "--db", "x", path}, "tamarek-cases: option '--watch' takes no value"},
        {{"help", "list", "find"}, "tamarek-cases: help takes one COMMAND, not 'find'"},
        {{"find", "--name", "a", "--serial", "1", path}, "tamarek-cases: find takes one of --serial and --name, once"},
        {{"find", "--names", "a", path}, "tamarek-cases: unknown option '--names'"},
        // A repeat is never the last one winning, in any command.
        {{"list", "--claim", "Csere", "--claim", "Visszavétel", path},
         "tamarek-cases: option '--claim' is given more than once"},
        {{"event", "--position", "0", "closed", "--settlement", "repaired", "--settlement=rejected", path},
         "tamarek-cases: option '--settlement' is given more than once"},
        {{"report", "-o", "a.pdf", "-o", "b.pdf", path}, "tamarek-cases: option '-o' is given more than once"},
        {{"find", "--name", "a", "--name", "b", path}, "tamarek-cases: option '--name' is given more than once"},
    };
    for (const auto& c : cases) {
        const Result r = runCases(c.args);
        EXPECT_EQ(r.code, 2) << c.firstLine;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.firstLine + "\nTry 'tamarek-cases --help'.\n");
    }
}

TEST_F(CasesCommand, HelpExplainsEveryCommandAndTheColumns) {
    const Result help = runCases({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.err, "");
    for (const char* part :
         {"Usage: tamarek-cases list [FILE]", "tamarek-cases find --serial TEXT [FILE]",
          "tamarek-cases find --name TEXT [FILE]", "tamarek-cases check [FILE]", "\"garanciális_ügyek.gar\"",
          "sorszam,datum,name,cim,telsz,megn,ar,sku,vasarlasido,fogyigeny,hiba", "Exit status:"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part;
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-h"}, {"help"}}) {
        const Result r = runCases(args);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(r.out, help.out);
    }
}

// One command's help, from the same table: its usage, its entry and its own
// options, alike whichever way it is asked for; another command's options
// are not in it.
TEST_F(CasesCommand, HelpForOneCommandShowsThatCommandAlone) {
    struct Case {
        std::vector<std::vector<std::string>> asked;
        std::vector<std::string> shown, notShown;
    };
    const Case cases[] = {
        {{{"help", "find"}, {"find", "--help"}, {"find", "-h", "x.gar"}},
         {"Usage: tamarek-cases find --serial TEXT [FILE]", "       tamarek-cases find --name TEXT [FILE]",
          "every record that --serial TEXT", "--serial TEXT", "--name TEXT", "--xlsx FILE", "-h, --help"},
         {"tamarek-cases list", "--desk", "Exit status:"}},
        {{{"help", "event"}, {"event", "--help"}},
         {"Usage: tamarek-cases event (--position N | --serial TEXT) KIND [options] [FILE]", "--voids ENTRY",
          "--settlement HOW"},
         {"--xlsx", "--keep", "Commands:"}},
    };
    for (const Case& c : cases) {
        const Result first = runCases(c.asked.front());
        EXPECT_EQ(first.code, 0);
        for (const std::string& part : c.shown) EXPECT_NE(first.out.find(part), std::string::npos) << part;
        for (const std::string& part : c.notShown) EXPECT_EQ(first.out.find(part), std::string::npos) << part;
        for (const auto& args : c.asked) EXPECT_EQ(runCases(args).out, first.out) << ::testing::PrintToString(args);
    }
    const Result unknown = runCases({"help", "nope"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_EQ(unknown.err, "tamarek-cases: unknown command 'nope'\nTry 'tamarek-cases --help'.\n");
}

// An output that fails by throwing, as any step of a command may throw what
// no command expects: memory that ran out, a thread that could not start.
class ThrowingOutput : public std::streambuf {
public:
    explicit ThrowingOutput(std::function<void()> fail) : fail_(std::move(fail)) {}

protected:
    int_type overflow(int_type) override { return fail(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return fail(); }

private:
    int fail() {
        fail_();
        return 0;
    }
    std::function<void()> fail_;
};

TEST_F(CasesCommand, WhatNoCommandExpectsStopsItWithOneLineAndExit2) {
    const std::string path = writeCaseFile(dir, {makeCase(1, QStringLiteral("A"))});
    const std::string layout = TAMAREK_SHARE_DIR "/Project1.rav";
    const struct {
        std::function<void()> fail;
        std::string err;
    } rows[] = {
        {[] { throw std::bad_alloc(); }, "tamarek-cases: out of memory; the command was stopped\n"},
        {[] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); },
         "tamarek-cases: the command was stopped by an unexpected failure: Resource temporarily unavailable\n"},
        {[] { throw std::runtime_error("two\nlines"); },
         "tamarek-cases: the command was stopped by an unexpected failure: two lines\n"},
        {[] { throw 42; }, "tamarek-cases: the command was stopped by an unexpected failure\n"},
    };
    for (const auto& row : rows)
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"check", path}, {"layout-check", layout}}) {
            ThrowingOutput failing(row.fail);
            std::ostream out(&failing);
            out.exceptions(std::ios::badbit);  // what the output's own step threw comes through as it is
            std::ostringstream err;
            int code = -1;
            EXPECT_NO_THROW(code = cli::run(args, out, err)) << row.err;
            EXPECT_EQ(code, 2) << row.err;
            EXPECT_EQ(err.str(), row.err) << args[0];
        }
}

}  // namespace
}  // namespace tamarek

namespace tamarek {
namespace {

// Four cases around the turn of January 2024 (day 45292 is 2024-01-01), with
// claims and one stored date that is no date.
class CaseFilters : public CasesCommand {
protected:
    std::string path() {
        TCaseRecord dec = makeCase(1, QStringLiteral("Dec"), 45291.0);  // 2023-12-31
        TCaseRecord jan1 = makeCase(2, QStringLiteral("Jan1"), 45292.0);
        jan1.setText(field::fogyigeny, QStringLiteral("Visszavétel"));
        TCaseRecord jan31 = makeCase(3, QStringLiteral("Jan31"), 45322.0);
        jan31.setText(field::fogyigeny, QStringLiteral("Szervizbe átvétel"));
        TCaseRecord broken = makeCase(4, QStringLiteral("NaN"), std::numeric_limits<double>::quiet_NaN());
        return writeCaseFile(dir, {dec, jan1, jan31, broken, makeCase(5, QStringLiteral("Feb1"), 45323.0)});
    }
};

TEST_F(CaseFilters, ListAndFindKeepTheCasesOfTheRangeAndClaim) {
    const std::string file = path();
    const struct {
        std::vector<std::string> args;
        std::vector<std::string> names;
    } cases[] = {
        {{"list", "--from", "2024-01-01", "--to", "2024-01-31", file}, {"Jan1", "Jan31"}},
        {{"list", "--from=2024-01-31", file}, {"Jan31", "Feb1"}},
        {{"list", "--to", "2023-12-31", file}, {"Dec"}},
        {{"list", "--from", "2024-01-01", "--to", "2024-01-01", file}, {"Jan1"}},
        {{"list", "--from", "2030-01-01", file}, {}},
        {{"list", "--claim", "Szervizbe átvétel", file}, {"Jan31"}},
        {{"list", "--claim", "Csere", file}, {"Dec", "NaN", "Feb1"}},
        {{"list", "--claim", "Csere", "--from", "2024-01-01", file}, {"Feb1"}},
        {{"find", "--name", "jan", "--to", "2024-01-30", file}, {"Jan1"}},
        {{"find", "--serial", "3", "--claim", "Visszavétel", file}, {}},
    };
    for (const auto& c : cases) {
        const Result r = runCases(c.args);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_EQ(namesIn(r.out), c.names) << c.args[1] << ' ' << c.args[2];
    }
}

// Serial number to the datum cell of each row, from a CSV whose first two
// columns are plain.
std::map<int, std::string> daysShown(const std::string& csv) {
    std::map<int, std::string> days;
    for (std::size_t at = csv.find("\r\n"); at != std::string::npos && at + 2 < csv.size();) {
        const std::size_t end = csv.find("\r\n", at + 2);
        std::stringstream row(csv.substr(at + 2, end - at - 2));
        std::string serial, day;
        std::getline(row, serial, ',');
        std::getline(row, day, ',');
        days[std::stoi(serial)] = day;
        at = end;
    }
    return days;
}

std::set<int> serialsOf(const std::map<int, std::string>& days) {
    std::set<int> serials;
    for (const auto& [serial, day] : days) serials.insert(serial);
    return serials;
}

TEST_F(CaseFilters, TheDayAListingShowsIsTheDayTheFiltersMatch) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double datum;
        std::string shown;  // empty: no date, in no range
    } rows[] = {
        {-0.5, "1899-12-30"},  // the time of day counts towards day 0
        {-0.999, "1899-12-30"},
        {0.0, "1899-12-30"},
        {0.999, "1899-12-30"},
        {-1.0, "1899-12-29"},
        {-1.5, "1899-12-29"},
        {1.0, "1899-12-31"},
        {45292.75, "2024-01-01"},
        {-693593.5, "0001-01-01"},
        {2958465.999, "9999-12-31"},
        {-693594.0, ""},
        {2958466.0, ""},
        {1e300, ""},
        {std::numeric_limits<double>::quiet_NaN(), ""},
        {inf, ""},
        {-inf, ""},
    };
    std::vector<TCaseRecord> records;
    std::map<int, std::string> expected;
    for (int i = 0; i < static_cast<int>(std::size(rows)); ++i) {
        records.push_back(makeCase(i, QStringLiteral("C%1").arg(i), rows[i].datum));
        expected[i] = rows[i].shown;
    }
    const QString file = dir.filePath(QStringLiteral("napok.gar"));
    ASSERT_TRUE(testing::writeCaseFile(file, records));
    const auto list = [&](std::vector<std::string> filter) {
        filter.insert(filter.begin(), "list");
        filter.push_back(file.toStdString());
        const Result r = runCases(filter);
        EXPECT_EQ(r.code, 0) << r.err;
        return daysShown(r.out);
    };
    EXPECT_EQ(list({}), expected);

    // Each day shown, as the filters' single day, their first and their last.
    for (const auto& [serial, day] : expected) {
        if (day.empty()) continue;
        std::map<int, std::string> on, from, to;
        for (const auto& [s, d] : expected) {
            if (d.empty()) continue;
            if (d == day) on[s] = d;
            if (d >= day) from[s] = d;
            if (d <= day) to[s] = d;
        }
        EXPECT_EQ(serialsOf(list({"--from", day, "--to", day})), serialsOf(on)) << day;
        EXPECT_EQ(serialsOf(list({"--from", day})), serialsOf(from)) << day;
        EXPECT_EQ(serialsOf(list({"--to", day})), serialsOf(to)) << day;
    }
}

TEST_F(CaseFilters, ADateOrClaimThatIsNotValidIsAUsageError) {
    const std::string file = path();
    const struct {
        std::vector<std::string> args;
        std::string firstLine;
    } cases[] = {
        {{"list", "--from", "2024-02-30", file}, "option '--from': '2024-02-30' is not a date written yyyy-mm-dd"},
        {{"list", "--to", "2024-1-5", file}, "option '--to': '2024-1-5' is not a date written yyyy-mm-dd"},
        {{"list", "--to", "2024.01.05", file}, "option '--to': '2024.01.05' is not a date written yyyy-mm-dd"},
        {{"list", "--from", "", file}, "option '--from': '' is not a date written yyyy-mm-dd"},
        {{"list", "--from", "0000-01-01", file}, "option '--from': '0000-01-01' is not a date written yyyy-mm-dd"},
        {{"find", "--name", "a", "--from", "2024-02-01", "--to", "2024-01-01", file},
         "the range ends (--to 2024-01-01) before it begins (--from 2024-02-01)"},
        {{"list", "--claim", "csere", file},
         "option '--claim': 'csere' is none of the claims \"Csere\", \"Visszavétel\" and \"Szervizbe átvétel\""},
        {{"list", "--claim"}, "option '--claim' needs a TEXT"},
        {{"check", "--from", "2024-01-01", file}, "unknown option '--from'"},
    };
    for (const auto& c : cases) {
        const Result r = runCases(c.args);
        EXPECT_EQ(r.code, 2) << c.firstLine;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "tamarek-cases: " + c.firstLine + "\nTry 'tamarek-cases --help'.\n");
    }
}

}  // namespace
}  // namespace tamarek
