// The running program as the desk sees it: ending it, and starting it again
// for the next case. The only place that starts a process.
#pragma once

#include "desk/app_control.h"

namespace tamarek::app {

class ProgramControl : public AppControl {
public:
    // Ends the main loop once the running handler has returned.
    void quit() override;
    // Starts this program's own executable by its full path, with no
    // arguments, in the current working directory, so the new instance works
    // on the same case file. Does not wait and does not check that it started.
    void startAgain() override;
};

}  // namespace tamarek::app
