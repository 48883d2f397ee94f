#include "store/case_file.h"
#include "store/errors.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

using namespace tamarek;
namespace fs = std::filesystem;

namespace {

class CaseFileTest : public ::testing::Test {
protected:
    fs::path path() const { return fs::path(dir.path().toStdString()) / kCaseFileName; }

    TCaseRecord recordNamed(const QString& name, std::int32_t serial) {
        TCaseRecord r;
        r.setText(field::name, name);
        r.setSorszam(serial);
        return r;
    }

    void appendNamed(CaseFile& f, const QString& name, std::int32_t serial) {
        TCaseRecord buffer;
        f.append(buffer, [&](TCaseRecord& r) { r = recordNamed(name, serial); });
    }

    std::string fileBytes() const {
        std::ifstream in(path(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    void appendRawBytes(std::size_t n, char c) {
        std::ofstream out(path(), std::ios::binary | std::ios::app);
        out << std::string(n, c);
    }

    QTemporaryDir dir;
};

template <typename F>
QString failureText(F&& f) {
    try {
        f();
    } catch (const IoError& e) {
        return e.text();
    }
    return QStringLiteral("<no failure>");
}

}  // namespace

TEST_F(CaseFileTest, CreateMakesAnEmptyFile) {
    CaseFile f;
    f.bind(path());
    EXPECT_FALSE(f.exists());
    f.create();
    EXPECT_TRUE(f.exists());
    EXPECT_EQ(f.count(), 0);
    EXPECT_TRUE(f.atEnd());
    f.close();
    EXPECT_EQ(fs::file_size(path()), 0u);
}

TEST_F(CaseFileTest, AppendsLandInOrderAndReadBack) {
    CaseFile f;
    f.bind(path());
    f.create();
    appendNamed(f, QStringLiteral("Antal"), 0);
    appendNamed(f, QStringLiteral("Béla"), 1);
    EXPECT_EQ(f.count(), 2);
    const std::string bytes = fileBytes();
    ASSERT_EQ(bytes.size(), 2 * kRecordSize);
    EXPECT_EQ(bytes.substr(kRecordSize, 5), std::string("\x04"
                                                        "B\xe9la"));

    f.open();
    TCaseRecord buffer;
    f.read(buffer);
    EXPECT_EQ(buffer.text(field::name), QStringLiteral("Antal"));
    f.seek(1);
    f.read(buffer);
    EXPECT_EQ(buffer.sorszam(), 1);
    EXPECT_TRUE(f.atEnd());
    EXPECT_EQ(failureText([&] { f.read(buffer); }), QStringLiteral("Read beyond end of file"));
}

TEST_F(CaseFileTest, TruncatedTrailingRecordIsIgnoredAndOverwrittenByTheNextAppend) {
    CaseFile f;
    f.bind(path());
    f.create();
    appendNamed(f, QStringLiteral("Antal"), 0);
    f.close();
    appendRawBytes(100, 'Z');  // a write the disk could not finish

    f.open();
    EXPECT_EQ(f.count(), 1);
    std::vector<QString> seen;
    TCaseRecord buffer;
    f.scan(buffer, [&](const RecordView& r) { seen.push_back(r.text(field::name)); });
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("Antal")});
    f.seek(1);
    EXPECT_EQ(failureText([&] { f.read(buffer); }), QStringLiteral("Read beyond end of file"));

    appendNamed(f, QStringLiteral("Béla"), 1);
    EXPECT_EQ(fs::file_size(path()), 2 * kRecordSize);
    EXPECT_EQ(fileBytes().substr(kRecordSize, 5), std::string("\x04"
                                                              "B\xe9la"));
}

TEST_F(CaseFileTest, ScanVisitsEveryRecordAcrossBlocksAndLeavesTheLastInTheBuffer) {
    CaseFile f;
    f.bind(path());
    f.create();
    constexpr int kRecords = 5000;  // more than two scan blocks
    {
        std::ofstream out(path(), std::ios::binary);
        for (int i = 0; i < kRecords; ++i) {
            const TCaseRecord r = recordNamed(QStringLiteral("n%1").arg(i), i);
            out.write(reinterpret_cast<const char*>(r.bytes().data()), kRecordSize);
        }
    }
    f.open();
    int expected = 0;
    bool inOrder = true;
    TCaseRecord buffer;
    f.scan(buffer, [&](const RecordView& r) { inOrder = inOrder && r.sorszam() == expected++; });
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(expected, kRecords);
    EXPECT_EQ(buffer.text(field::name), QStringLiteral("n4999"));
    EXPECT_EQ(f.position(), kRecords);
}

TEST_F(CaseFileTest, FailedFillWritesNothingKeepsAssignedFieldsAndReleasesTheLock) {
    CaseFile f;
    f.bind(path());
    f.create();
    TCaseRecord buffer;
    EXPECT_THROW(f.append(buffer,
                          [](TCaseRecord& r) {
                              r.setText(field::name, QStringLiteral("félig"));
                              throw IoError(IoError::InvalidNumericInput);
                          }),
                 IoError);
    EXPECT_EQ(f.count(), 0);
    EXPECT_EQ(buffer.text(field::name), QStringLiteral("félig"));

    // A second handle on the same file takes the lock only if the first let go.
    CaseFile other;
    other.bind(path());
    other.open();
    appendNamed(other, QStringLiteral("Antal"), 0);
    EXPECT_EQ(other.count(), 1);
}

TEST_F(CaseFileTest, OpeningAnOpenHandleStartsAgainAtRecordZero) {
    CaseFile f;
    f.bind(path());
    f.create();
    appendNamed(f, QStringLiteral("Antal"), 0);
    EXPECT_EQ(f.position(), 1);
    f.open();
    EXPECT_EQ(f.position(), 0);
}

TEST_F(CaseFileTest, AFileOpenedForReadingIsReadButNeverWritten) {
    CaseFile f;
    f.bind(path());
    f.create();
    appendNamed(f, QStringLiteral("Antal"), 0);
    f.openForReading();
    TCaseRecord buffer;
    EXPECT_EQ(f.readThrough(buffer), 1);
    EXPECT_EQ(buffer.text(field::name), QStringLiteral("Antal"));
    EXPECT_EQ(failureText([&] { appendNamed(f, QStringLiteral("Béla"), 1); }), QStringLiteral("File access denied"));
    EXPECT_EQ(fs::file_size(path()), kRecordSize);
}

TEST_F(CaseFileTest, FailuresCarryTheClerksTexts) {
    CaseFile f;
    f.bind(path());
    EXPECT_EQ(failureText([&] { f.open(); }), QStringLiteral("File not found"));

    fs::create_directory(path());
    EXPECT_EQ(failureText([&] { f.open(); }), QStringLiteral("File access denied"));
    fs::remove(path());

    f.bind(fs::path(dir.path().toStdString()) / "no-such-folder" / kCaseFileName);
#ifdef _WIN32
    // Windows' own number for a missing folder is 3, the table's "Invalid
    // filename", as the desk has always shown it there. What it answers for
    // an over-long name differs between Windows' versions and wine.
    EXPECT_EQ(failureText([&] { f.create(); }), QStringLiteral("Invalid filename"));
#else
    EXPECT_EQ(failureText([&] { f.create(); }), QStringLiteral("File not found"));

    f.bind(fs::path(dir.path().toStdString()) / std::string(300, 'n'));
    EXPECT_EQ(failureText([&] { f.create(); }), QStringLiteral("Invalid filename"));
#endif

    EXPECT_EQ(IoError(101).text(), QStringLiteral("Disk full"));
    EXPECT_EQ(IoError(4).text(), QStringLiteral("Too many open files"));
    EXPECT_EQ(IoError(32).text(), QStringLiteral("I/O error 32"));
    EXPECT_EQ(IoError::unmapped(5).text(), QStringLiteral("I/O error 5"));
}

// Steps the desk never takes: they fail with the run-time library's codes,
// which the error table leaves to "I/O error n".
TEST_F(CaseFileTest, AClosedHandleAndANegativeSeekFailWithTheirOwnCodes) {
    CaseFile f;
    f.bind(path());
    TCaseRecord buffer;
    const struct {
        const char* step;
        std::function<void()> run;
        int code;
        const char* text;
    } cases[] = {
        {"count, closed", [&] { (void)f.count(); }, IoError::FileNotOpen, "I/O error 103"},
        {"read, closed", [&] { f.read(buffer); }, IoError::FileNotOpen, "I/O error 103"},
        {"write, closed", [&] { f.write(buffer); }, IoError::FileNotOpen, "I/O error 103"},
        {"seek before record 0",
         [&] {
             f.create();
             f.seek(-1);
         },
         IoError::NegativeSeek, "I/O error 131"},
    };
    for (const auto& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << c.step << ": no failure";
        } catch (const IoError& e) {
            EXPECT_EQ(e.code(), c.code) << c.step;
            EXPECT_EQ(e.text(), QString::fromLatin1(c.text)) << c.step;
        }
    }
    EXPECT_EQ(f.position(), 0);  // the refused seek moved nothing
    EXPECT_EQ(IoError::FileNotOpen, 103);
    EXPECT_EQ(IoError::NegativeSeek, 131);
}
