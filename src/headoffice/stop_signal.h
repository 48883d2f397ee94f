// SIGTERM and SIGINT (Ctrl+C) as a request to stop: a watching sync finishes
// the batch it is sending and then ends, instead of dying part-way (which is
// safe too, but leaves the last batch for the next start). On Windows the
// same comes from the console's Ctrl+C, Ctrl+Break, close and shutdown events.
//
// The handlers are installed by the constructor and the earlier ones put
// back by the destructor; one StopSignal lives at a time. stop_signal_posix.cpp
// and stop_signal_windows.cpp are the only files that touch signals.
#pragma once

#include <chrono>
#include <cstdint>

namespace tamarek::headoffice {

class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    // The same request from within the program: the Windows service's stop,
    // which comes from the service manager, not from a console. It holds for
    // a StopSignal made after it too.
    static void requestStop();

    bool requested() const;
    // Waits for the timeout, or less when a stop is requested meanwhile.
    void sleepFor(std::chrono::milliseconds timeout) const;
    // What a wait on several things at once can wait on: a descriptor that
    // becomes readable (POSIX) or an event that is set (Windows, a HANDLE)
    // once a stop is requested.
    std::intptr_t wakeHandle() const;
};

}  // namespace tamarek::headoffice
