#include "headoffice/stop_signal.h"

#include <windows.h>

#include <atomic>
#include <stdexcept>

namespace tamarek::headoffice {
namespace {

// The console handler runs on a thread of its own; it only sets the flag and
// the event that a wait in the watch loop is sleeping on.
std::atomic<bool> stopRequested{false};
std::atomic<bool> stopFromProgram{false};
std::atomic<HANDLE> wakeEvent{nullptr};

BOOL WINAPI onConsoleEvent(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        stopRequested.store(true);
        SetEvent(wakeEvent.load());
        return TRUE;
    default: return FALSE;
    }
}

}  // namespace

StopSignal::StopSignal() {
    HANDLE made = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!made) throw std::runtime_error("cannot set up the stop signal");
    if (stopFromProgram.load()) SetEvent(made);
    wakeEvent.store(made);
    stopRequested.store(stopFromProgram.load());
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

StopSignal::~StopSignal() {
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
    CloseHandle(wakeEvent.exchange(nullptr));
}

void StopSignal::requestStop() {
    stopFromProgram.store(true);
    stopRequested.store(true);
    if (HANDLE wake = wakeEvent.load()) SetEvent(wake);
}

bool StopSignal::requested() const { return stopRequested.load(); }

std::intptr_t StopSignal::wakeHandle() const { return reinterpret_cast<std::intptr_t>(wakeEvent.load()); }

void StopSignal::sleepFor(std::chrono::milliseconds timeout) const {
    if (requested()) return;
    WaitForSingleObject(wakeEvent.load(), static_cast<DWORD>(timeout.count()));
}

}  // namespace tamarek::headoffice
