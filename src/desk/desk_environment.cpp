#include "desk/case_desk.h"
#include "desk/platform_locale.h"

namespace tamarek {

DeskEnvironment systemEnvironment() {
    // The greeting names USERNAME as it stands, and nobody when it is unset.
    // Windows always sets it; on Linux the start-menu launcher
    // (packaging/tamarek-desk) sets it to the login name where the session
    // did not.
    return {qEnvironmentVariable("USERNAME"), platform::systemShortDateFormat(), [] { return platform::today(); }};
}

}  // namespace tamarek
