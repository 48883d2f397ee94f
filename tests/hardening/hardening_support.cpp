#include "hardening_support.h"

#include "store/errors.h"
#include "store/platform_file.h"

#include <QDir>
#include <QFile>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace tamarek::hardening {
namespace {

bool gPrivateMounts = false;

// A number from the environment, or `fallback` when it is unset.
long long envNumber(const char* name, long long fallback) {
    const char* value = std::getenv(name);
    return value ? std::atoll(value) : fallback;
}

QString expectedName(std::int32_t serial) { return QStringLiteral("Ügyfél %1").arg(serial); }
QString expectedHiba(std::int32_t serial) {
    // Long enough that a record's write covers most of its 488 bytes.
    return QStringLiteral("hiba %1\r\n").arg(serial).repeated(20).left(255);
}

void writeLine(std::int32_t serial) {
    // Straight to the descriptor: the parent must see every line that was
    // printed, even when this process is killed a moment later.
    char line[32];
    const int n = std::snprintf(line, sizeof line, "%d\n", serial);
    const char* p = line;
    for (int left = n; left > 0;) {
        const ssize_t w = ::write(1, p, static_cast<std::size_t>(left));
        if (w <= 0) std::_Exit(3);
        p += w;
        left -= static_cast<int>(w);
    }
}

// TAMAREK_HARDENING_WORKER=save: saves TAMAREK_CASES cases (0: until killed)
// with serials from TAMAREK_FIRST_SERIAL into TAMAREK_CASE_FILE, one open,
// append and close each, as the desk saves. With TAMAREK_TEAR_AFTER=k the
// first save fails after k bytes, leaving a torn tail the next one overwrites.
int saveWorker() {
    const char* path = std::getenv("TAMAREK_CASE_FILE");
    const long long cases = envNumber("TAMAREK_CASES", 0);
    const auto first = static_cast<std::int32_t>(envNumber("TAMAREK_FIRST_SERIAL", 0));
    const char* tear = std::getenv("TAMAREK_TEAR_AFTER");
    if (!path) return 2;
    CaseFile file;
    file.bind(path);
    TCaseRecord buffer;
    if (tear) {
        platform::testing::failWritesAfter(std::atoll(tear), ENOSPC);
        try {
            file.open();
            file.append(buffer, [&](TCaseRecord& r) { fillCase(r, first - 1); });
            return 4;  // the fault did not happen
        } catch (const IoError&) {
        }
        platform::testing::failWritesAfter(-1, 0);
    }
    for (long long i = 0; cases == 0 || i < cases; ++i) {
        const auto serial = static_cast<std::int32_t>(first + i);
        file.open();
        file.append(buffer, [&](TCaseRecord& r) { fillCase(r, serial); });
        file.close();
        writeLine(serial);
    }
    return 0;
}

// TAMAREK_HARDENING_WORKER=read: scans TAMAREK_CASE_FILE as start-up and the
// searches do, over and over for TAMAREK_SCANS passes, while others save;
// fails at the first whole record that is not a whole case.
int readWorker() {
    const char* path = std::getenv("TAMAREK_CASE_FILE");
    const long long scans = envNumber("TAMAREK_SCANS", 100);
    if (!path) return 2;
    CaseFile file;
    file.bind(path);
    TCaseRecord buffer;
    std::int64_t seen = 0;
    for (long long s = 0; s < scans; ++s) {
        file.open();
        std::int64_t records = 0;
        file.scan(buffer, [&](const RecordView& r) {
            const QString defect = caseDefect(r);
            if (!defect.isEmpty()) {
                std::fprintf(stderr, "record %lld: %s\n", static_cast<long long>(records), qPrintable(defect));
                std::_Exit(5);
            }
            ++records;
        });
        file.close();
        if (records < seen) return 6;  // the file never shrinks
        seen = records;
    }
    std::printf("%lld\n", static_cast<long long>(seen));
    return 0;
}

}  // namespace

void fillCase(TCaseRecord& r, std::int32_t serial) {
    r.setText(field::name, expectedName(serial));
    r.setText(field::cim, QStringLiteral("Szeged, Kárász utca %1.").arg(serial));
    r.setText(field::telsz, QStringLiteral("+36%1").arg(serial));
    r.setText(field::ar, QString::number(serial % 100000));
    r.setText(field::sku, QStringLiteral("SKU-%1").arg(serial));
    r.setText(field::megn, QStringLiteral("Kenyérpirító %1").arg(serial));
    r.setText(field::hiba, expectedHiba(serial));
    r.setText(field::vasarlasido, QStringLiteral("%1").arg(serial));
    r.setText(field::fogyigeny, QString::fromUtf16(kClaimTexts[static_cast<std::size_t>(serial) % 3]));
    r.setDatum(40000.0 + serial % 10000);
    r.setSorszam(serial);
}

QString caseDefect(const RecordView& r) {
    TCaseRecord expected;
    fillCase(expected, r.sorszam());
    expected.clearFiller();
    if (std::memcmp(expected.bytes().data(), r.data(), field::reservedOffset) != 0)
        return QStringLiteral("texts do not match serial %1 (name \"%2\")").arg(r.sorszam()).arg(r.text(field::name));
    if (std::memcmp(expected.bytes().data() + field::fogyigeny.offset, r.data() + field::fogyigeny.offset,
                    kRecordSize - field::fogyigeny.offset) != 0)
        return QStringLiteral("claim, date or filler do not match serial %1").arg(r.sorszam());
    return {};
}

void writeCases(const QString& path, int count) {
    CaseFile f;
    f.bind(path.toStdString());
    f.create();
    TCaseRecord buffer;
    for (int i = 0; i < count; ++i) f.append(buffer, [&](TCaseRecord& r) { fillCase(r, i); });
}

bool writeCasesAtOnce(const QString& path, int count) {
    TCaseRecord r;
    QByteArray all;
    for (int i = 0; i < count; ++i) {
        fillCase(r, i);
        all.append(reinterpret_cast<const char*>(r.bytes().data()), static_cast<qsizetype>(kRecordSize));
    }
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(all) == all.size();
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

std::set<std::int32_t> reportedSerials(const QByteArray& output) {
    std::set<std::int32_t> serials;
    for (const QByteArray& line : output.split('\n'))
        if (!line.isEmpty()) serials.insert(line.toInt());
    return serials;
}

std::optional<int> runAsWorker() {
    const char* kind = std::getenv("TAMAREK_HARDENING_WORKER");
    if (!kind) return std::nullopt;
    try {
        if (std::strcmp(kind, "save") == 0) return saveWorker();
        if (std::strcmp(kind, "read") == 0) return readWorker();
    } catch (const Error& e) {
        std::fprintf(stderr, "worker: %s\n", qPrintable(e.text()));
        return 7;
    }
    return 2;
}

std::unique_ptr<QProcess> startCases(const QStringList& args) {
    auto p = std::make_unique<QProcess>();
    p->start(QStringLiteral(TAMAREK_CASES_EXE), args);
    return p;
}

CasesRun runCases(const QStringList& args) {
    auto p = startCases(args);
    if (!p->waitForFinished(120000)) return {-1, QStringLiteral("did not finish")};
    return {p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1,
            QString::fromLocal8Bit(p->readAllStandardError())};
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QString selfPath() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? QString::fromLocal8Bit(buf, n) : QString();
}

std::unique_ptr<QProcess> startWorker(const QStringList& settings) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& s : settings) env.insert(s.section('=', 0, 0), s.section('=', 1));
    p->setProcessEnvironment(env);
    p->start(selfPath(), {});
    return p;
}

bool enterPrivateMountNamespace() {
    if (::unshare(CLONE_NEWNS) != 0) return false;
    // Mounts made from now on stay in this process's namespace.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    gPrivateMounts = true;
    return true;
}

bool privateMounts() { return gPrivateMounts; }

bool mountTmpfs(const QString& dir, std::int64_t bytes) {
    if (!gPrivateMounts) return false;
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
    return ::mount("tamarek-test", QFile::encodeName(dir).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                   options.constData()) == 0;
}

bool bindReadOnly(const QString& path) {
    if (!gPrivateMounts) return false;
    const QByteArray p = QFile::encodeName(path);
    if (::mount(p.constData(), p.constData(), nullptr, MS_BIND, nullptr) != 0) return false;
    return ::mount(nullptr, p.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

bool makeReadOnly(const QString& path, bool folder) {
    if (privateMounts()) return bindReadOnly(path);
    if (::geteuid() != 0) return ::chmod(QFile::encodeName(path).constData(), folder ? 0555 : 0444) == 0;
    return false;
}

void unmount(const QString& dir) { ::umount2(QFile::encodeName(dir).constData(), MNT_DETACH); }

}  // namespace tamarek::hardening
