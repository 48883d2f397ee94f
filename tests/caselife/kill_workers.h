// The processes the kill test starts: journal writers that add entries until
// they are killed, and desks that save cases into the case file meanwhile.
// Each prints a line for every entry or case only once it is confirmed.
#pragma once

#include "store/case_record.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

namespace tamarek::caselife::testing {

// The case a desk saves under `serial`: every field follows from the
// serial, so a record can be checked against it byte for byte.
TCaseRecord savedCase(std::int32_t serial);

// When this process was started as a worker: does its work and gives the
// exit code. Nothing when it is the test runner.
std::optional<int> runAsWorker();

// Starts this executable as a worker with `settings` ("NAME=value") added to
// the environment.
std::unique_ptr<QProcess> startWorker(const QStringList& settings);

}  // namespace tamarek::caselife::testing
