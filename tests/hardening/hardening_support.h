// Shared pieces of the hardening tests: the cases the saving workers write,
// how a test tells a whole case from a torn one, the worker processes, and
// the private mount namespace that lets a test build a full or read-only
// disk of its own.
#pragma once

#include "store/case_file.h"
#include "store/case_record.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace tamarek::hardening {

// The case a worker saves under `serial`: every text field derived from the
// serial, so a record whose fields do not agree with its serial is torn.
void fillCase(TCaseRecord& r, std::int32_t serial);
// Empty when the record is exactly the case fillCase writes for its serial,
// else what is wrong with it.
QString caseDefect(const RecordView& r);

// Creates the case file `path` afresh with `count` cases, serials 0 on, each
// appended as the desk saves.
void writeCases(const QString& path, int count);

// The same cases written as one block, for a test that needs the contents,
// not how the desk saved them. False when the file cannot be written.
bool writeCasesAtOnce(const QString& path, int count);

// The bytes of a file, or a null QByteArray when it cannot be read.
QByteArray fileBytes(const QString& path);
// The record at `index` of a case file's bytes (which must hold it whole).
inline RecordView recordAt(const QByteArray& bytes, std::int64_t index) {
    return RecordView(reinterpret_cast<const std::uint8_t*>(bytes.constData()) +
                      index * static_cast<std::int64_t>(kRecordSize));
}

// What a saving worker left behind, read from its output: one serial per
// line, printed only after append() returned.
std::set<std::int32_t> reportedSerials(const QByteArray& output);

// Worker processes: this test executable started again with the worker's
// settings in its environment. Returns an exit code when the process is a
// worker (and has done its work), nothing when it is the test runner.
std::optional<int> runAsWorker();

// The built tamarek-cases, started with `args`; run to its end with its exit
// status and what it said on standard error.
std::unique_ptr<QProcess> startCases(const QStringList& args);
struct CasesRun {
    int code;
    QString err;
};
CasesRun runCases(const QStringList& args);

// A folder's files, hidden ones (a part file) included, by name.
QStringList entries(const QString& folder);

// The path of this executable, for starting workers.
QString selfPath();
// Starts a worker with `settings` ("NAME=value") added to this process's
// environment.
std::unique_ptr<QProcess> startWorker(const QStringList& settings);

// Set up by main() before any thread starts: true when this process has a
// mount namespace of its own, so a test may mount a small tmpfs or remount a
// folder read-only without touching anything outside. Needs root with
// CAP_SYS_ADMIN; elsewhere the tests that need it say so and skip.
bool enterPrivateMountNamespace();
bool privateMounts();
// Mounts a tmpfs of `bytes` on `dir` (in this process's namespace only).
bool mountTmpfs(const QString& dir, std::int64_t bytes);
// Makes `path` (a file or a folder) read-only by a read-only bind mount of
// itself; writes under it then fail as on a read-only disk.
bool bindReadOnly(const QString& path);

// How a test makes a path read-only: a read-only bind mount where the
// process may mount, permission bits where it is not root. Root without a
// mount namespace of its own ignores permission bits, so there is no way.
bool makeReadOnly(const QString& path, bool folder);
// Undoes a mount on `dir` made by the calls above.
void unmount(const QString& dir);

}  // namespace tamarek::hardening
