// What the desk asks of the running program as a whole.
#pragma once

namespace tamarek {

class AppControl {
public:
    virtual ~AppControl() = default;
    // Asks the program to end once the running handler has returned.
    virtual void quit() = 0;
    // Starts this program's own executable again, with no arguments, in the
    // current working directory, and returns (without waiting for it to end).
    virtual void startAgain() = 0;
};

}  // namespace tamarek
