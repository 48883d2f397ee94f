// One line on standard error that tells how far a long command has come:
// "123 456 / 1 000 000 cases (12%), 85 000/s", rewritten in place at most
// four times a second and cleared when the work ends. It is shown only to a
// person watching: on a terminal. A script or a service's log, whose
// standard error is a pipe or a file, gets nothing from it.
//
// The libraries below take a plain callback of (done, total) and call it now
// and then from their long loops; update() is that callback.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>

namespace tamarek::cli {

// Whether the program's standard output (1) or standard error (2) is a
// terminal.
bool isTerminal(int standardStream);

class Progress {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // With `shown` false, it writes nothing at all.
    Progress(std::ostream& err, bool shown, Clock clock = &std::chrono::steady_clock::now);
    // The line a command shows on the program's own standard error when that
    // is a terminal; with `casesOnStandardOutput`, only when the cases the
    // command writes go elsewhere than the terminal, so that no line of
    // theirs is broken by it.
    static Progress forCommand(std::ostream& err, bool casesOnStandardOutput = false);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // `done` of `total` cases. The first call shows the line at once; after
    // that it is rewritten when a quarter of a second has passed.
    void update(std::int64_t done, std::int64_t total);
    // Clears the line, if one is shown, before the command writes its own.
    void clear();

    std::function<void(std::int64_t, std::int64_t)> callback() {
        if (!shown_) return {};
        return [this](std::int64_t done, std::int64_t total) { update(done, total); };
    }

private:
    std::ostream& err_;
    bool shown_;
    Clock clock_;
    std::chrono::steady_clock::time_point started_;
    std::chrono::steady_clock::time_point last_{};
    bool written_ = false;
    long long width_ = 0;  // of the line shown, in characters
};

}  // namespace tamarek::cli
