#include "store/translation.h"

#include <QLocale>
#include <QTranslator>

#include <memory>

namespace tamarek {
namespace {

std::unique_ptr<QTranslator>& inUse() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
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
