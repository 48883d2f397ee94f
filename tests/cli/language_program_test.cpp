// The built tamarek-cases in a Hungarian and in an English locale: one line
// of each kind in both languages. The case file's own error texts ("File not
// found") are the desk's and stay English in both.
#include "case_fixture.h"
#include "cases_program.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/stat.h>

namespace tamarek {
namespace {

using testing::makeCase;
using testing::writeCaseFile;

const QString kHungarian = QStringLiteral("LANG=hu_HU.UTF-8");
const QString kEnglish = QStringLiteral("LANG=C.UTF-8");

// The program's environment without the test's own language settings, plus
// `settings` (NAME=VALUE). Qt reads the locale from the environment itself,
// so this works whether or not the system has the hu_HU locale generated.
QProcessEnvironment languageEnvironment(const QStringList& settings) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) env.remove(QLatin1String(name));
    for (const QString& s : settings) env.insert(s.section(QLatin1Char('='), 0, 0), s.section(QLatin1Char('='), 1));
    return env;
}

struct Shown {
    int code;
    QString out;
    QString err;
};

Shown run(const QStringList& args, const QStringList& settings, const QString& folder) {
    QProcess p;
    p.setProcessEnvironment(languageEnvironment(settings));
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(TAMAREK_CASES_EXE), args);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return {-1, {}, {}};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

TEST(Language, EachKindOfLineIsInHungarianUnderAHungarianLocaleAndInEnglishOtherwise) {
    QTemporaryDir dir;
    writeCaseFile(dir, {makeCase(1, QStringLiteral("Kovács Dani"))}, QByteArray(100, 'x'),
                  QStringLiteral("garanciális_ügyek.gar"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("mentés")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("cső.gar"))).constData(), 0600), 0);
    const struct {
        const char* kind;
        QStringList args;
        int code;
        QString hungarian;  // the start of the output (help, check) or else the error line
        QString english;
    } rows[] = {
        {"help", {"--help"}, 0, "Használat: tamarek-cases list [FILE]\n", "Usage: tamarek-cases list [FILE]\n"},
        {"usage error",
         {"list", "--bogus"},
         2,
         "tamarek-cases: ismeretlen kapcsoló: '--bogus'\nPróbálja meg: 'tamarek-cases --help'.\n",
         "tamarek-cases: unknown option '--bogus'\nTry 'tamarek-cases --help'.\n"},
        {"file error",
         {"check", "cső.gar"},
         2,
         "tamarek-cases: cső.gar: nevesített cső (FIFO), nem közönséges fájl\n",
         "tamarek-cases: cső.gar: is a named pipe (FIFO), not a regular file\n"},
        {"the case file's own text",
         {"check", "nincs.gar"},
         2,
         "tamarek-cases: nincs.gar: File not found\n",
         "tamarek-cases: nincs.gar: File not found\n"},
        {"check",
         {"check"},
         1,
         "teljes rekordok: 1\ncsonka rekord a végén: 100 bájt, kezdőbájt: 488 (a Tamarek nem számolja; a "
         "következő mentése felülírja)\n",
         "whole records: 1\npartial record at the end: 100 bytes at byte 488 (the desk does not count it; its next "
         "save writes over it)\n"},
        {"report",
         {"report", "-o", "jelentes.txt"},
         2,
         "tamarek-cases: a(z) '-o' kapcsoló: 'jelentes.txt' nem .pdf vagy .png fájl neve\n",
         "tamarek-cases: option '-o': 'jelentes.txt' names no .pdf or .png file\n"},
        {"sync",
         {"sync", "--desk", "", "--db", "host=/nincs"},
         2,
         "tamarek-cases: a pultazonosító üres\n",
         "tamarek-cases: the desk ID is empty\n"},
        {"a journal entry refused",
         {"event", "--position", "0", "closed", "--settlement", "rejected"},
         1,
         "tamarek-cases: Az elutasításhoz indokot kell megadni. Nem került be bejegyzés.\n",
         "tamarek-cases: A rejection needs its reason. Nothing was added.\n"},
    };
    for (const auto& row : rows)
        for (const auto& [settings, expected] :
             {std::pair{kHungarian, row.hungarian}, std::pair{kEnglish, row.english}}) {
            const Shown r = run(row.args, {settings}, dir.path());
            EXPECT_EQ(r.code, row.code) << row.kind << ' ' << settings.toStdString() << ": " << r.err.toStdString();
            const QString& shown = r.out.isEmpty() ? r.err : r.out;
            EXPECT_TRUE(shown.startsWith(expected)) << row.kind << ' ' << settings.toStdString() << ":\n"
                                                    << shown.toStdString() << "\nexpected to begin with\n"
                                                    << expected.toStdString();
        }
    // The backup's lines, each language into a folder of its own (a second
    // backup in the same second and folder is refused).
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("backup")));
    const Shown hu = run({"backup", "mentés"}, {kHungarian}, dir.path());
    EXPECT_TRUE(hu.out.contains(QRegularExpression(
        QStringLiteral("^mentés: mentés/garanciális_ügyek-\\d{8}-\\d{6}\\.gar: 1 ügy, 488 bájt, írás közben "
                       "egyeztetve az ügyfájllal, lemezre írva\nnem másolva: a\\(z\\) garanciális_ügyek.gar végén "
                       "álló 100 bájtos csonka rekord \\(a Tamarek sem számolja\\)\n$"))))
        << hu.out.toStdString() << hu.err.toStdString();
    const Shown en = run({"backup", "backup"}, {kEnglish}, dir.path());
    EXPECT_TRUE(en.out.contains(QRegularExpression(
        QStringLiteral("^backup: backup/garanciális_ügyek-\\d{8}-\\d{6}\\.gar: 1 cases, 488 bytes, equal to the case "
                       "file as written, flushed to the disk\nnot copied: the partial record of 100 bytes at the end "
                       "of garanciális_ügyek.gar \\(the desk does not count it either\\)\n$"))))
        << en.out.toStdString() << en.err.toStdString();
}

TEST(Language, TheLocaleIsReadAsQtReadsIt) {
    QTemporaryDir dir;
    const QString hungarian = QStringLiteral("tamarek-cases: nincs megadva parancs\n");
    const QString english = QStringLiteral("tamarek-cases: no command given\n");
    const struct {
        QStringList settings;
        QString err;
    } rows[] = {
        {{"LC_ALL=hu_HU.UTF-8"}, hungarian},
        {{"LANG=C.UTF-8", "LC_MESSAGES=hu_HU.UTF-8"}, hungarian},
        {{"LANG=hu"}, hungarian},
        {{"LANG=hu_HU.UTF-8", "LC_ALL=C"}, english},
        // The C locale is the program's own words, whatever LANGUAGE says
        // (a Hungarian desktop sets it; a script sets LC_ALL=C.UTF-8).
        {{"LANGUAGE=hu_HU:hu", "LANG=hu_HU.UTF-8", "LC_ALL=C.UTF-8"}, english},
        {{"LANGUAGE=hu", "LANG=C"}, english},
        {{"LANGUAGE=hu", "LANG=en_US.UTF-8"}, hungarian},
        {{"LANG=hu_HU.UTF-8", "LC_MESSAGES=en_GB.UTF-8"}, english},
        {{"LANG=de_DE.UTF-8"}, english},
        {{}, english},
    };
    for (const auto& row : rows) {
        const Shown r = run({}, row.settings, dir.path());
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.startsWith(row.err)) << row.settings.join(' ').toStdString() << ": " << r.err.toStdString();
    }
}

// The watch's lines of state, with a database that is not there: it says so,
// keeps trying, and says how it stopped when SIGTERM comes (before a first
// sync, without a count it cannot know).
TEST(Language, TheWatchSaysItsStateInTheUsersLanguage) {
    QTemporaryDir dir;
    writeCaseFile(dir, {makeCase(1, QStringLiteral("A"))});
    const QString noServer = QStringLiteral("host=%1 connect_timeout=2").arg(dir.filePath(QStringLiteral("nincs")));
    const struct {
        QString settings;
        QString away;
        QString stopped;
    } rows[] = {
        {kHungarian, "az adatbázis nem érhető el: nem sikerült kapcsolódni ehhez: ",
         "leállítva az első küldés előtt; nem tudni, hány ügyet tárol a központ (pult: kassza-1)\n"},
        {kEnglish, "database unreachable: cannot connect to ",
         "stopped before the first sync; the cases held for desk kassza-1 are not known\n"},
    };
    for (const auto& row : rows) {
        QProcess p;
        p.setProcessEnvironment(languageEnvironment({row.settings}));
        p.start(QStringLiteral(TAMAREK_CASES_EXE),
                {"sync", "--watch", "--desk", "kassza-1", "--db", noServer, dir.filePath(QStringLiteral("cases.gar"))});
        ASSERT_TRUE(p.waitForStarted());
        while (!p.canReadLine() && p.waitForReadyRead(20000)) {
        }
        const QString first = QString::fromUtf8(p.readLine());
        ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_TRUE(first.startsWith(row.away)) << first.toStdString();
        EXPECT_TRUE(first.endsWith(row.settings == kHungarian ? QStringLiteral("; újabb próbálkozás következik\n")
                                                              : QStringLiteral("; trying again\n")))
            << first.toStdString();
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).toStdString(), row.stopped.toStdString());
    }
}

}  // namespace
}  // namespace tamarek

namespace tamarek {
namespace {

// Every context of the translation is one the code looks its texts up
// under: a text filed under any other is never shown translated.
TEST(Language, EveryContextOfTheTranslationIsOneTheCodeLooksUp) {
    const QDir source(QStringLiteral(TAMAREK_SHARE_DIR "/../src"));
    QFile ts(source.filePath(QStringLiteral("cli/tamarek-cases_hu.ts")));
    ASSERT_TRUE(ts.open(QIODevice::ReadOnly));
    const QString translation = QString::fromUtf8(ts.readAll());
    QSet<QString> inTranslation;
    for (const auto& m : QRegularExpression(QStringLiteral("<name>([^<]*)</name>")).globalMatch(translation))
        inTranslation.insert(m.captured(1));
    ASSERT_FALSE(inTranslation.isEmpty());

    // The contexts the code passes: translate("…", …) and QT_TRANSLATE_NOOP("…", …).
    QSet<QString> lookedUp;
    const QRegularExpression call(QStringLiteral(R"re((?:\btranslate|QT_TRANSLATE_NOOP)\(\s*"([^"]+)")re"));
    for (const char* folder : {"cli", "caselife", "headoffice", "backup", "workbook", "report"}) {
        const QDir d(source.filePath(QString::fromLatin1(folder)));
        for (const QString& name : d.entryList({QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files)) {
            QFile f(d.filePath(name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            for (const auto& m : call.globalMatch(QString::fromUtf8(f.readAll()))) lookedUp.insert(m.captured(1));
        }
    }
    for (const QString& context : inTranslation)
        EXPECT_TRUE(lookedUp.contains(context)) << context.toStdString() << " is looked up nowhere";
}

// The journal's and the rules' errors come out whole in Hungarian.
TEST(Language, TheJournalsAndTheRulesErrorsAreInHungarian) {
    QTemporaryDir dir;
    writeCaseFile(dir, {makeCase(1, QStringLiteral("Kovács Dani"))}, {}, QStringLiteral("c.gar"));
    QFile journal(dir.filePath(QStringLiteral("c.naplo")));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.write(QByteArray(64, 'x'));
    journal.close();
    Shown r = run({"event", "--position", "0", "note", "--text", "x", "c.gar"}, {kHungarian}, dir.path());
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, QStringLiteral("tamarek-cases: c.naplo nem ügynapló. Nem került be bejegyzés.\n"));

    ASSERT_TRUE(QFile::remove(journal.fileName()));
    writeCaseFile(dir, {makeCase(2, QStringLiteral("Más Üzlet"))}, {}, QStringLiteral("d.gar"));
    ASSERT_EQ(run({"event", "--position", "0", "note", "--text", "x", "d.gar"}, {kEnglish}, dir.path()).code, 0);
    ASSERT_TRUE(QFile::rename(dir.filePath(QStringLiteral("d.naplo")), journal.fileName()));
    r = run({"status", "c.gar"}, {kHungarian}, dir.path());
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("tamarek-cases: A(z) c.naplo egy másik ügyfájlhoz tartozik")))
        << r.err.toStdString();

    ASSERT_TRUE(QFile::remove(journal.fileName()));
    QFile rules(dir.filePath(QStringLiteral("case-rules.json")));
    ASSERT_TRUE(rules.open(QIODevice::WriteOnly));
    rules.write("{");
    rules.close();
    r = run({"status", "c.gar"}, {kHungarian}, dir.path());
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("ez nem JSON"))) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(QStringLiteral("is not"))) << r.err.toStdString();
}

}  // namespace
}  // namespace tamarek
