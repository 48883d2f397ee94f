// The running program as the desk sees it: ending it, and starting it again
// for the next case. The only place that starts a process.
#pragma once

#include "desk/app_control.h"

namespace tamarek::app {

class ProgramControl : public AppControl {
public:
    // Starts this program's own executable again.
    ProgramControl() = default;
    // Starts `program` instead: how the tests make a restart fail.
    explicit ProgramControl(QString program) : program_(std::move(program)) {}

    // Ends the main loop once the running handler has returned.
    void quit() override;
    // Starts the executable by its full path, with no arguments, in the
    // current working directory, so the new instance works on the same case
    // file. Does not wait for it; tells why when it could not be started (the
    // program was moved or deleted, its folder became unreadable, the working
    // directory is gone).
    std::optional<QString> startAgain() override;

private:
    QString program_;  // empty: this program's own executable
};

}  // namespace tamarek::app
