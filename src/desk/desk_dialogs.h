// The modal dialogs the handlers use. The window layer shows real dialogs;
// tests answer them from a script. Every call blocks until the clerk answers.
#pragma once

#include <QString>

#include <functional>

namespace tamarek {

class DeskDialogs {
public:
    virtual ~DeskDialogs() = default;

    // A notice: the text, one "OK", no icon, captioned with the program's title.
    virtual void notice(const QString& text) = 0;
    // The error box: error icon, "OK". `text` is final (see errorBoxText).
    virtual void errorBox(const QString& text) = 0;
    // A text-input dialog whose edit box starts with `defaultText`, fully
    // selected, at most 255 characters. Returns the edited text on OK and
    // `defaultText` unchanged on Cancel.
    virtual QString inputQuery(const QString& caption, const QString& prompt, const QString& defaultText) = 0;
    // The "Confirm" question with "Yes" and "No"; true only for Yes.
    virtual bool confirm(const QString& text) = 0;
};

// The error box's text for a failure: the failure's text with "." appended
// when its last character sorts after "." (code above 2E hex).
QString errorBoxText(const QString& failureText);

// Runs a handler; a failure it throws is shown in `dialogs`' error box and
// the program goes on. Nothing escapes. Every window connects its handlers
// through this.
void runGuarded(DeskDialogs& dialogs, const std::function<void()>& handler);

}  // namespace tamarek
