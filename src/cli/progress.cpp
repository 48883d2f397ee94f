#include "cli/progress.h"

#include "store/translation.h"

#include <QString>

#include <algorithm>
#include <iostream>
#include <string>
#include <utility>

namespace tamarek::cli {
namespace {

constexpr std::chrono::milliseconds kEvery{250};

// 1234567 as "1 234 567", the way both languages can read it.
QString grouped(std::int64_t n) {
    QString digits = QString::number(n < 0 ? 0 : n);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(' '));
    return digits;
}

}  // namespace

Progress::Progress(std::ostream& err, bool shown, Clock clock)
    : err_(err), shown_(shown), clock_(std::move(clock)), started_(clock_()) {}

Progress Progress::forCommand(std::ostream& err, bool casesOnStandardOutput) {
    const bool shown = &err == &std::cerr && isTerminal(2) && !(casesOnStandardOutput && isTerminal(1));
    return Progress(err, shown);
}

Progress::~Progress() { clear(); }

void Progress::update(std::int64_t done, std::int64_t total) {
    if (!shown_) return;
    const auto now = clock_();
    if (written_ && now - last_ < kEvery) return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - started_).count();
    const int percent = total > 0 ? static_cast<int>(std::min(done, total) * 100 / total) : 100;
    const auto rate = static_cast<std::int64_t>(seconds > 0 ? done / seconds : 0);
    QString line = translate("tamarek-cases", "%1 / %2 cases (%3%), %4/s")
                       .arg(grouped(done), grouped(total), QString::number(percent), grouped(rate));
    const long long width = line.size();
    // A shorter line than the one before is padded over it.
    if (width < width_) line += QString(static_cast<qsizetype>(width_ - width), QLatin1Char(' '));
    width_ = std::max(width, width_);
    err_ << '\r' << line.toStdString() << std::flush;
    written_ = true;
}

void Progress::clear() {
    if (!written_) return;
    err_ << '\r' << std::string(static_cast<std::size_t>(width_), ' ') << '\r' << std::flush;
    written_ = false;
    width_ = 0;
}

}  // namespace tamarek::cli
