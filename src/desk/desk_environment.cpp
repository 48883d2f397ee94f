#include "desk/case_desk.h"
#include "desk/platform_locale.h"

namespace tamarek {

DeskEnvironment systemEnvironment() {
    // The greeting has always named USERNAME, which Windows always sets. Most
    // Linux sessions set no such variable, and an empty one names nobody
    // either: there the account's login name greets the clerk.
    QString user = qEnvironmentVariable("USERNAME");
    if (user.isEmpty()) user = platform::loginName();
    return {user, platform::systemShortDateFormat(), [] { return platform::today(); }};
}

}  // namespace tamarek
