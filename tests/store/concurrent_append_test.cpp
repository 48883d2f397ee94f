// Several desks saving into one case file at the same moment: every case
// must land exactly once, whole.
#include "store/case_file.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif
#include <cstdlib>
#include <fstream>
#include <map>

using namespace tamarek;

namespace {

constexpr int kProcesses = 6;
constexpr int kCasesEach = 150;

// Run as a child: append kCasesEach cases tagged with the worker number.
int appendAsWorker(const char* path, int worker) {
    CaseFile f;
    f.bind(path);
    for (int i = 0; i < kCasesEach; ++i) {
        f.open();
        TCaseRecord buffer;
        f.append(buffer, [&](TCaseRecord& r) {
            r.setText(field::name, QStringLiteral("worker %1 case %2").arg(worker).arg(i));
            r.setSorszam(worker * 100000 + i);
        });
        f.close();
    }
    return 0;
}

}  // namespace

TEST(ConcurrentAppend, SeveralProcessesLoseNothing) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cases.gar"));
    {
        CaseFile f;
        f.bind(path.toStdString());
        f.create();
    }
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int w = 0; w < kProcesses; ++w) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAMAREK_APPEND_WORKER_FILE"), path);
        env.insert(QStringLiteral("TAMAREK_APPEND_WORKER_ID"), QString::number(w));
        p->setProcessEnvironment(env);
        p->start(QString::fromLocal8Bit(::testing::internal::GetArgvs()[0].c_str()), {});
        workers.push_back(std::move(p));
    }
    for (auto& p : workers) {
        ASSERT_TRUE(p->waitForFinished(60000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }

    std::ifstream in(path.toStdString(), std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    ASSERT_EQ(bytes.size(), std::size_t{kProcesses * kCasesEach} * kRecordSize);
    std::map<std::int32_t, int> seen;
    for (std::size_t off = 0; off < bytes.size(); off += kRecordSize) {
        const RecordView r(reinterpret_cast<const std::uint8_t*>(bytes.data() + off));
        const std::int32_t serial = r.sorszam();
        const int worker = serial / 100000, i = serial % 100000;
        EXPECT_EQ(r.text(field::name), QStringLiteral("worker %1 case %2").arg(worker).arg(i));
        ++seen[serial];
    }
    EXPECT_EQ(seen.size(), std::size_t{kProcesses * kCasesEach});
    for (const auto& [serial, times] : seen) EXPECT_EQ(times, 1) << serial;
}

#ifndef _WIN32
// What another open file on `path` sees of the locks on [start, start + length).
short lockSeenOn(const QString& path, off_t start, off_t length) {
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_CLOEXEC);
    EXPECT_GE(fd, 0);
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    l.l_start = start;
    l.l_len = length;
    EXPECT_EQ(::fcntl(fd, F_OFD_GETLK, &l), 0);
    ::close(fd);
    return l.l_type;
}

// On Windows a locked region cannot be read by anyone else, so a save locks
// one byte far past any record and other desks go on reading while it runs.
TEST(ConcurrentAppend, ASaveLocksOnlyTheByteFarPastTheRecords) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cases.gar"));
    CaseFile f;
    f.bind(path.toStdString());
    f.create();
    TCaseRecord buffer;
    short recordsDuring = F_WRLCK, lockByteDuring = F_UNLCK;
    f.append(buffer, [&](TCaseRecord& r) {
        r.setSorszam(1);
        recordsDuring = lockSeenOn(path, 0, static_cast<off_t>(platform::kAppendLockOffset));
        lockByteDuring = lockSeenOn(path, static_cast<off_t>(platform::kAppendLockOffset), 1);
    });
    EXPECT_EQ(recordsDuring, F_UNLCK) << "a byte a record could take is locked during the save";
    EXPECT_EQ(lockByteDuring, F_WRLCK) << "the save holds no lock at the lock's byte";
    EXPECT_EQ(lockSeenOn(path, 0, 0), F_UNLCK) << "the save's lock outlives the save";
    EXPECT_EQ(f.count(), 1);
    EXPECT_EQ(QFileInfo(path).size(), static_cast<qint64>(kRecordSize)) << "the lock grew the file";
}
// Windows' side of the same rule is proven by the Windows file layer's own
// test (tests/windows), which asks LockFileEx the same questions.
#endif

// The same test binary doubles as the appending worker.
namespace {
const bool kWorkerRan = [] {
    if (const char* path = std::getenv("TAMAREK_APPEND_WORKER_FILE")) {
        const char* id = std::getenv("TAMAREK_APPEND_WORKER_ID");
        std::exit(appendAsWorker(path, id ? std::atoi(id) : 0));
    }
    return false;
}();
}  // namespace
