// The progress line as a person at a terminal sees it.
#include "case_fixture.h"
#include "on_a_terminal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tamarek {
namespace {

using namespace testing;

TEST(ProgressOnATerminal, ALongBackupAndWorkbookShowTheLineAndClearItBeforeTheirLastWords) {
    constexpr int kCases = 200000;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        const TCaseRecord r = makeCase(1, QStringLiteral("Kovács Anna"));
        QByteArray block;
        for (int i = 0; i < 1000; ++i)
            block.append(reinterpret_cast<const char*>(r.bytes().data()), static_cast<qsizetype>(kRecordSize));
        QFile f(dir.filePath(QStringLiteral("cases.gar")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < kCases / 1000; ++i) ASSERT_EQ(f.write(block), block.size());
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("mentés")));

    const QStringList xlsx{QStringLiteral("list"), QStringLiteral("--xlsx"), QStringLiteral("cases.xlsx"),
                           QStringLiteral("cases.gar")};
    const struct {
        QStringList args;
        QString locale;
        QString cases;          // the line's word for them
        const char* lastWords;  // what the program says once done, after the line is cleared
    } runs[] = {
        {{QStringLiteral("backup"), QStringLiteral("mentés"), QStringLiteral("cases.gar")},
         QStringLiteral("LC_ALL=C.UTF-8"),
         QStringLiteral("cases"),
         "backup: "},
        {xlsx, QStringLiteral("LC_ALL=C.UTF-8"), QStringLiteral("cases"), ""},
        {xlsx, QStringLiteral("LC_ALL=hu_HU.UTF-8"), QStringLiteral("ügy"), ""},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE((run.locale + QLatin1Char(' ') + run.args.join(QLatin1Char(' '))).toStdString());
        int code = -1;
        const QString shown = QString::fromUtf8(
            onATerminal(QStringLiteral(TAMAREK_CASES_EXE), run.args, dir.path(), {run.locale}, code));
        ASSERT_EQ(code, 0) << shown.toStdString();
        const QString after = afterProgress(shown, kCases, run.cases);
        ASSERT_FALSE(after.isNull()) << shown.toStdString();
        if (*run.lastWords)
            EXPECT_TRUE(after.startsWith(QLatin1String(run.lastWords))) << after.toStdString();
        else
            EXPECT_EQ(after, QString()) << after.toStdString();
    }
}

}  // namespace
}  // namespace tamarek
