// The built tamarek-cases, started as a shop starts it: its exit status and
// the bytes on its standard output and error.
#include "cases_program.h"
#include "case_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace tamarek {
namespace {

using testing::makeCase;
using testing::Outcome;
using testing::start;
using testing::writeCaseFile;

TEST(CasesProgram, ReadsTheDesksFileInTheWorkingFolderWhenNoFileIsNamed) {
    QTemporaryDir dir;
    TCaseRecord r = makeCase(12, QStringLiteral("Szabó Éva"), 45292.0);
    r.setText(field::hiba, QStringLiteral("Zörög,\r\nnem indul"));
    writeCaseFile(dir, {r}, {}, QStringLiteral("garanciális_ügyek.gar"));

    const Outcome list = start({QStringLiteral("list")}, dir.path());

    EXPECT_EQ(list.code, 0) << list.err.toStdString();
    EXPECT_EQ(list.err, QByteArray());
    EXPECT_EQ(list.out,
              QByteArray("sorszam,datum,name,cim,telsz,megn,ar,sku,vasarlasido,fogyigeny,hiba\r\n"
                         "12,2024-01-01,Szabó Éva,Fő utca 1,06301234567,Gőzölős vasaló,12990,VAS-20,2023 tavasz,"
                         "Csere,\"Zörög,\r\nnem indul\"\r\n"));
    const Outcome check = start({QStringLiteral("check")}, dir.path());
    EXPECT_EQ(check.code, 0);
    EXPECT_EQ(check.out, QByteArray("whole records: 1\npartial record at the end: none\n"
                                    "records the desk would not have written: none\n"));
}

TEST(CasesProgram, WithoutTheDesksFileItSaysFileNotFoundAndExitsWith2) {
    QTemporaryDir dir;
    const Outcome r = start({QStringLiteral("check")}, dir.path());
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.out, QByteArray());
    EXPECT_EQ(r.err, QByteArray("tamarek-cases: garanciális_ügyek.gar: File not found\n"));
}

TEST(CasesProgram, AnUnknownOptionIsAnErrorWithExit2AndHelpExits0) {
    QTemporaryDir dir;
    const Outcome bad = start({QStringLiteral("list"), QStringLiteral("--bogus")}, dir.path());
    EXPECT_EQ(bad.code, 2);
    EXPECT_EQ(bad.out, QByteArray());
    EXPECT_EQ(bad.err, QByteArray("tamarek-cases: unknown option '--bogus'\nTry 'tamarek-cases --help'.\n"));

    const Outcome help = start({QStringLiteral("--help")}, dir.path());
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: tamarek-cases list [FILE]\n"));
    EXPECT_EQ(help.err, QByteArray());
}

#ifndef _WIN32
// Installed, the program reads the rules and the working days it ships from
// share/tamarek beside its bin, without a Qt application object, and writes
// no output over them. A copy of the program in a folder of its own stands
// for the installed one (on Windows it would want its DLLs beside it).
TEST(CasesProgram, TheShippedRulesAreFoundBesideTheProgramsBinAndNeverWrittenOver) {
    QTemporaryDir top;
    const QString program = top.filePath(QStringLiteral("bin/tamarek-cases"));
    const QString shipped = top.filePath(QStringLiteral("share/tamarek"));
    const QString shop = top.filePath(QStringLiteral("üzlet"));
    for (const QString& folder : {top.filePath(QStringLiteral("bin")), shipped, shop})
        ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAMAREK_CASES_EXE), program));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAMAREK_SHARE_DIR "/case-rules.json"), shipped + "/case-rules.json"));
    writeCaseFile(top, {makeCase(1, QStringLiteral("Kiss Anna"))}, {}, QStringLiteral("üzlet/garanciális_ügyek.gar"));
    const auto run = [&](const QStringList& args) { return start(args, shop, 30000, program); };
    ASSERT_EQ(run({"event", "--position", "0", "note", "--text", "hívtuk"}).code, 0);

    Outcome r = run({"status"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.startsWith("tamarek-cases: " + QFile::encodeName(shipped) + "/working-days.json cannot be read"))
        << r.err.toStdString();
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAMAREK_SHARE_DIR "/working-days.json"), shipped + "/working-days.json"));
    r = run({"status"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Kiss Anna")) << r.out.toStdString();

    QFile rules(shipped + "/case-rules.json");
    ASSERT_TRUE(rules.open(QIODevice::ReadOnly));
    const QByteArray before = rules.readAll();
    rules.close();
    for (const char* command : {"list", "status"}) {
        r = run({command, "--xlsx", shipped + "/case-rules.json"});
        EXPECT_EQ(r.code, 2) << command;
        EXPECT_EQ(r.err, "tamarek-cases: " + QFile::encodeName(shipped) +
                             "/case-rules.json is a rules file; nothing is written over it\n")
            << command;
    }
    ASSERT_TRUE(rules.open(QIODevice::ReadOnly));
    EXPECT_EQ(rules.readAll(), before);
}
#endif

// Named pipes and devices in the file system are POSIX's.
#ifndef _WIN32
TEST(CasesProgram, EveryCommandRefusesAFileThatIsNoRegularFileInsteadOfWaitingOnIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("mentés")));
    // A named pipe holds the open until something writes into it: forever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("cső.gar"))).constData(), 0600), 0);
    const QByteArray pipe = "tamarek-cases: cső.gar: is a named pipe (FIFO), not a regular file\n";
    const QByteArray device = "tamarek-cases: /dev/null: is a character device, not a regular file\n";
    const struct {
        QStringList args;
        QByteArray err;
    } rows[] = {
        {{"list", "cső.gar"}, pipe},
        {{"find", "--name", "a", "cső.gar"}, pipe},
        {{"check", "cső.gar"}, pipe},
        {{"report", "-o", "r.pdf", "cső.gar"}, pipe},
        {{"backup", "mentés", "cső.gar"}, pipe},
        // refused before the database is asked for
        {{"sync", "--desk", "d", "--db", "host=/nincs dbname=x", "cső.gar"}, pipe},
        {{"layout-check", "cső.gar"}, pipe},
        {{"list", "--xlsx", "ügyek.xlsx", "/dev/null"}, device},
        {{"check", "/dev/null"}, device},
    };
    for (const auto& row : rows) {
        const Outcome r = start(row.args, dir.path(), 10000);
        EXPECT_EQ(r.code, 2) << row.args.join(' ').toStdString();
        EXPECT_EQ(r.err.toStdString(), row.err.toStdString()) << row.args.join(' ').toStdString();
        EXPECT_EQ(r.out.toStdString(), "") << row.args.join(' ').toStdString();
    }
    // Nothing was written anywhere.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{"cső.gar", "mentés"}));
    EXPECT_EQ(QDir(dir.filePath("mentés")).entryList(QDir::Files | QDir::Hidden), QStringList());
}
#endif

}  // namespace
}  // namespace tamarek
