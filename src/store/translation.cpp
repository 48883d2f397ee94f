#include "store/translation.h"

#include <QLocale>
#include <QTranslator>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace tamarek {
namespace {

std::unique_ptr<QTranslator>& inUse() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

// Whether the locale asked for the program's messages is C or POSIX, with
// or without a codeset (C.UTF-8): the messages are then the program's own,
// whatever LANGUAGE lists. A script that sets LC_ALL=C.UTF-8 gets the same
// words on every machine; Qt lets LANGUAGE win over anything but "C".
bool messagesInTheCLocale() {
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            locale = value;
            break;
        }
    }
    const std::string_view base = locale.substr(0, locale.find('.'));
    return base == "C" || base == "POSIX";
}

}  // namespace

QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) {
    QString text;
    if (const auto& translator = inUse()) text = translator->translate(context, sourceText, disambiguation, n);
    if (text.isNull()) text = QString::fromUtf8(sourceText);
    if (n >= 0) text.replace(QLatin1String("%n"), QString::number(n));
    return text;
}

bool useUserLanguage(const QString& folder, const QString& baseName) {
    if (messagesInTheCLocale()) return false;
    const QString language = QLocale::languageToCode(QLocale::system().language());
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(baseName + QLatin1Char('_') + language, folder)) return false;
    inUse() = std::move(translator);
    return true;
}

bool useTranslation(const QString& folder, const QString& name) {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(name, folder)) return false;
    inUse() = std::move(translator);
    return true;
}

}  // namespace tamarek
