// SIGTERM and SIGINT (Ctrl+C) as a request to stop: a watching sync finishes
// the batch it is sending and then ends, instead of dying part-way (which is
// safe too, but leaves the last batch for the next start).
//
// The handlers are installed by the constructor and the earlier ones put
// back by the destructor; one StopSignal lives at a time. stop_signal_posix.cpp
// is the only file that touches signals.
#pragma once

#include <chrono>

namespace tamarek::headoffice {

class StopSignal {
public:
    StopSignal();
    ~StopSignal();
    StopSignal(const StopSignal&) = delete;
    StopSignal& operator=(const StopSignal&) = delete;

    bool requested() const;
    // Waits for the timeout, or less when a stop is requested meanwhile.
    void sleepFor(std::chrono::milliseconds timeout) const;
    // A descriptor that becomes readable once a stop is requested, for a
    // wait on several things at once.
    int wakeDescriptor() const;
};

}  // namespace tamarek::headoffice
