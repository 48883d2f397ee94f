#include "desk/desk_dialogs.h"

#include "store/errors.h"

#include <exception>
#include <new>

namespace tamarek {

QString errorBoxText(const QString& failureText) {
    if (!failureText.isEmpty() && failureText.back().unicode() > u'.') return failureText + QLatin1Char('.');
    return failureText;
}

void runGuarded(DeskDialogs& dialogs, const std::function<void()>& handler) {
    try {
        handler();
    } catch (const Error& e) {
        dialogs.errorBox(errorBoxText(e.text()));
    } catch (const std::bad_alloc&) {
        dialogs.errorBox(errorBoxText(QStringLiteral("Out of memory")));
    } catch (const std::exception& e) {
        dialogs.errorBox(errorBoxText(QString::fromLocal8Bit(e.what())));
    } catch (...) {
        dialogs.errorBox(errorBoxText(QStringLiteral("Unknown error")));
    }
}

}  // namespace tamarek
