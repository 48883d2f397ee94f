// What the desk asks of the running program as a whole.
#pragma once

#include <QString>

#include <optional>

namespace tamarek {

class AppControl {
public:
    virtual ~AppControl() = default;
    // Asks the program to end once the running handler has returned.
    virtual void quit() = 0;
    // Starts this program's own executable again, with no arguments, in the
    // current working directory, and returns without waiting for it to end.
    // Gives the system's reason when the new instance could not be started,
    // and nothing once it is on its way.
    virtual std::optional<QString> startAgain() = 0;
};

}  // namespace tamarek
