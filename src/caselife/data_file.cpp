#include "caselife/data_file.h"

#include "casetext/convert.h"
#include "store/path_text.h"
#include "store/translation.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

namespace tamarek::caselife::data {
namespace {}  // namespace

void Reader::fail(const QString& place, const QString& wanted) const {
    throw RulesError(translate("tamarek::caselife", "%1: %2: %3").arg(file_, place, wanted));
}

QJsonObject Reader::document(const QByteArray& json) const {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        fail(translate("tamarek::caselife", "at byte %1").arg(error.offset),
             translate("tamarek::caselife", "this is not JSON (%1)").arg(error.errorString()));
    if (!doc.isObject())
        fail(translate("tamarek::caselife", "the top"), translate("tamarek::caselife", "an object {...} is wanted"));
    return doc.object();
}

QJsonObject Reader::object(const QJsonValue& v, const QString& place) const {
    if (!v.isObject()) fail(place, translate("tamarek::caselife", "an object {...} is wanted"));
    return v.toObject();
}

QJsonArray Reader::array(const QJsonValue& v, const QString& place) const {
    if (!v.isArray()) fail(place, translate("tamarek::caselife", "a list [...] is wanted"));
    return v.toArray();
}

QString Reader::text(const QJsonValue& v, const QString& place) const {
    if (!v.isString()) fail(place, translate("tamarek::caselife", "a text in quotes is wanted"));
    return v.toString();
}

std::int64_t Reader::whole(const QJsonValue& v, const QString& place, std::int64_t lowest) const {
    const double d = v.toDouble(-1.0);
    // Whole numbers up to 2^53 are exact in JSON's doubles.
    if (!v.isDouble() || d != std::floor(d) || d < static_cast<double>(lowest) || d > 9.0e15)
        fail(place, translate("tamarek::caselife", "a whole number from %1 is wanted").arg(lowest));
    return static_cast<std::int64_t>(d);
}

int Reader::isoDay(const QJsonValue& v, const QString& place) const {
    const QString s = text(v, place);
    const QStringList parts = s.split(QLatin1Char('-'));
    std::optional<int> day;
    if (s.size() == 10 && s[4] == QLatin1Char('-') && s[7] == QLatin1Char('-') && parts.size() == 3)
        day = dayNumber(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
    if (!day) fail(place, translate("tamarek::caselife", "a date written yyyy-mm-dd is wanted, not \"%1\"").arg(s));
    return *day;
}

QByteArray fileBytes(const std::filesystem::path& file) {
    QFile f(pathText(file));
    if (!f.open(QIODevice::ReadOnly))
        throw RulesError(translate("tamarek::caselife", "%1 cannot be read: %2").arg(pathText(file), f.errorString()));
    return f.readAll();
}

}  // namespace tamarek::caselife::data
