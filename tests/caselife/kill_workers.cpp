#include "kill_workers.h"

#include "caselife/journal_writer.h"
#include "store/case_file.h"
#include "store/errors.h"
#include "store/platform_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace tamarek::caselife::testing {
namespace {

long long envNumber(const char* name, long long fallback) {
    const char* value = std::getenv(name);
    return value ? std::atoll(value) : fallback;
}

// Straight to the descriptor: the test must see every line printed, even
// when the process is killed the moment after.
void confirm(const std::string& line) {
    const std::string text = line + "\n";
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t w = ::write(1, text.data() + done, text.size() - done);
        if (w <= 0) std::_Exit(3);
        done += static_cast<std::size_t>(w);
    }
}

// TAMAREK_WORKER=journal: adds notes about cases 0 to TAMAREK_CASES - 1 of
// TAMAREK_CASE_FILE until killed, each tagged TAMAREK_TAG-<n>. With
// TAMAREK_TEAR_AFTER=k its first entry fails after k bytes, as on a full
// disk, leaving a torn tail; it then goes on.
int journalWriter() {
    const char* caseFile = std::getenv("TAMAREK_CASE_FILE");
    const char* tag = std::getenv("TAMAREK_TAG");
    const long long cases = envNumber("TAMAREK_CASES", 1);
    if (!caseFile || !tag || cases < 1) return 2;
    std::mt19937 random(static_cast<unsigned>(::getpid()));
    const auto next = [&](long long n) {
        const QString text = QStringLiteral("%1-%2").arg(QString::fromUtf8(tag)).arg(n);
        const EntryStamp stamp{1'790'000'000'000 + n, 60, QString::fromUtf8(tag)};
        return appendEntry(caseFile, static_cast<std::int64_t>(random() % static_cast<unsigned>(cases)),
                           NewEntry::note(text), stamp);
    };
    if (const char* tear = std::getenv("TAMAREK_TEAR_AFTER")) {
        platform::testing::failWritesAfter(std::atoll(tear), ENOSPC);
        try {
            next(-1);
            return 4;  // the fault did not happen
        } catch (const IoError&) {
        }
        platform::testing::failWritesAfter(-1, 0);
    }
    for (long long n = 0;; ++n) {
        next(n);
        confirm(std::string(tag) + "-" + std::to_string(n));
    }
}

// TAMAREK_WORKER=save: saves TAMAREK_SAVES cases with serials from
// TAMAREK_FIRST_SERIAL into TAMAREK_CASE_FILE, one open, append and close
// each, as the desk saves.
int deskSaver() {
    const char* caseFile = std::getenv("TAMAREK_CASE_FILE");
    const long long saves = envNumber("TAMAREK_SAVES", 1);
    const auto first = static_cast<std::int32_t>(envNumber("TAMAREK_FIRST_SERIAL", 0));
    if (!caseFile) return 2;
    CaseFile file;
    file.bind(caseFile);
    TCaseRecord buffer;
    for (long long i = 0; i < saves; ++i) {
        const auto serial = static_cast<std::int32_t>(first + i);
        file.open();
        file.append(buffer, [&](TCaseRecord& r) { r = savedCase(serial); });
        file.close();
        confirm(std::to_string(serial));
    }
    return 0;
}

QString selfPath() {
    char buf[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? QString::fromLocal8Bit(buf, n) : QString();
}

}  // namespace

TCaseRecord savedCase(std::int32_t serial) {
    TCaseRecord r;
    r.setText(field::name, QStringLiteral("Ügyfél %1").arg(serial));
    r.setText(field::cim, QStringLiteral("Győr, Baross út %1.").arg(serial));
    r.setText(field::telsz, QStringLiteral("+36%1").arg(serial));
    r.setText(field::ar, QStringLiteral("%1 Ft").arg(serial % 300000));
    r.setText(field::sku, QStringLiteral("SKU-%1").arg(serial));
    r.setText(field::megn, QStringLiteral("Mosógép %1").arg(serial));
    // Long enough that a save covers most of its 488 bytes.
    r.setText(field::hiba, QStringLiteral("nem centrifugál %1\r\n").arg(serial).repeated(20).left(255));
    r.setText(field::vasarlasido, QStringLiteral("2026.%1.%2").arg(1 + serial % 12).arg(1 + serial % 28));
    r.setText(field::fogyigeny, QString::fromUtf16(kClaimTexts[static_cast<std::size_t>(serial) % 3]));
    r.setDatum(46000.0 + serial % 1000);
    r.setSorszam(serial);
    r.clearFiller();
    return r;
}

std::optional<int> runAsWorker() {
    const char* kind = std::getenv("TAMAREK_WORKER");
    if (!kind) return std::nullopt;
    try {
        if (std::strcmp(kind, "journal") == 0) return journalWriter();
        if (std::strcmp(kind, "save") == 0) return deskSaver();
    } catch (const Error& e) {
        std::fprintf(stderr, "worker: %s\n", qPrintable(e.text()));
        return 7;
    }
    return 2;
}

std::unique_ptr<QProcess> startWorker(const QStringList& settings) {
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& s : settings) env.insert(s.section(QLatin1Char('='), 0, 0), s.section(QLatin1Char('='), 1));
    p->setProcessEnvironment(env);
    p->start(selfPath(), {});
    return p;
}

}  // namespace tamarek::caselife::testing
