// Several desks saving into one case file at the same moment: every case
// must land exactly once, whole.
#include "store/case_file.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
