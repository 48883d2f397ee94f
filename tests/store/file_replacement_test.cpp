#include "store/file_replacement.h"
#include "store/errors.h"
#include "store/platform_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

using namespace tamarek;
namespace fs = std::filesystem;

namespace {

class FileReplacementTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(write("old report\n")); }
    void TearDown() override { platform::testing::failWritesAfter(-1, 0); }

    fs::path target() const { return fs::path(dir.filePath("jelentés.pdf").toStdString()); }
    bool write(const QByteArray& bytes) const {
        QFile f(dir.filePath("jelentés.pdf"));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }
    QByteArray contents() const {
        QFile f(dir.filePath("jelentés.pdf"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
    }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
};

TEST_F(FileReplacementTest, TheNewFileTakesThePlaceOfTheOldAndNoPartFileIsLeft) {
    replaceFile(target(), "new report, longer than the old\n");
    EXPECT_EQ(contents(), "new report, longer than the old\n");
    EXPECT_EQ(files(), QStringList{"jelentés.pdf"});

    // A writer that opens the part file by name, as libxlsxwriter does.
    FileReplacement byName(target());
    EXPECT_EQ(byName.partName().parent_path(), target().parent_path());
    EXPECT_TRUE(byName.partName().filename().string().starts_with(".jelentés.pdf."));
    {
        QFile part(QString::fromStdString(byName.partName().string()));
        ASSERT_TRUE(part.open(QIODevice::WriteOnly));
        part.write("short");
    }
    byName.putInPlace(std::nullopt);
    EXPECT_TRUE(byName.placed());
    EXPECT_EQ(contents(), "short");
    EXPECT_EQ(files(), QStringList{"jelentés.pdf"});
}

TEST_F(FileReplacementTest, AnyFailureLeavesTheOldFileAndNoPartFile) {
    struct Row {
        const char* what;
        std::function<void()> replace;
        QString text;
    };
    const Row rows[] = {
        {"a disk that fills up part-way",
         [&] {
             platform::testing::failWritesAfter(10, ENOSPC);
             replaceFile(target(), QByteArray(100, 'x'));
         },
         "Disk full"},
        {"a writer that lost bytes without saying so",
         [&] {
             FileReplacement r(target());
             r.write("12345");
             r.putInPlace(6);
         },
         "it holds 5 bytes on the disk, not the 6 written"},
        {"a writer that gave up", [&] { FileReplacement(target()).write("half"); }, "<no failure>"},
        {"a folder that is not there", [&] { replaceFile(target().parent_path() / "nincs" / "r.pdf", "x"); },
         "File not found"},
    };
    for (const Row& row : rows) {
        QString text = QStringLiteral("<no failure>");
        try {
            row.replace();
        } catch (const Error& e) {
            text = e.text();
        }
        platform::testing::failWritesAfter(-1, 0);
        EXPECT_EQ(text, row.text) << row.what;
        EXPECT_EQ(contents(), "old report\n") << row.what;
        EXPECT_EQ(files(), QStringList{"jelentés.pdf"}) << row.what;
    }
}

}  // namespace
