#include "service/service_password.h"

#include "service/sync_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <libpq-fe.h>

#include <memory>
#include <vector>

namespace tamarek::service {
namespace {

// A value in a conninfo: quoted, with ' and \ escaped.
std::string quotedValue(const std::string& value) {
    std::string q = "'";
    for (char c : value) {
        if (c == '\'' || c == '\\') q.push_back('\\');
        q.push_back(c);
    }
    return q + "'";
}

// A field of a password-file line, with : and \ escaped; "*" for any.
std::string passField(const char* value) {
    if (!value || !*value) return "*";
    std::string f;
    for (const char* c = value; *c; ++c) {
        if (*c == ':' || *c == '\\') f.push_back('\\');
        f.push_back(*c);
    }
    return f;
}

QString pathText(const std::filesystem::path& p) {
    const std::u8string s = p.u8string();
    return QString::fromUtf8(reinterpret_cast<const char*>(s.data()), static_cast<qsizetype>(s.size()));
}

// The first four fields of a line, as written (escapes and all).
std::string lineKey(const std::string& line) {
    std::size_t fields = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\') {
            ++i;
            continue;
        }
        if (line[i] == ':' && ++fields == 4) return line.substr(0, i);
    }
    return line;
}

}  // namespace

ServiceConninfo serviceConninfo(const std::string& conninfo, const std::optional<std::string>& password,
                                const std::filesystem::path& passFile) {
    char* error = nullptr;
    std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> options(PQconninfoParse(conninfo.c_str(), &error),
                                                                           PQconninfoFree);
    if (!options) {
        const std::string why = error ? error : "out of memory";
        PQfreemem(error);
        throw ServiceError("the connection string cannot be read: " + why);
    }
    ServiceConninfo result;
    const char* given = nullptr;
    const char* host = nullptr;
    const char* port = nullptr;
    const char* dbname = nullptr;
    const char* user = nullptr;
    for (PQconninfoOption* o = options.get(); o->keyword; ++o) {
        if (!o->val) continue;
        const std::string keyword = o->keyword;
        if (keyword == "password") {
            given = o->val;
            continue;
        }
        if (keyword == "passfile") continue;
        if (keyword == "host") host = o->val;
        if (keyword == "port") port = o->val;
        if (keyword == "dbname") dbname = o->val;
        if (keyword == "user") user = o->val;
        result.conninfo += keyword + "=" + quotedValue(o->val) + " ";
    }
    result.conninfo += "passfile=" + quotedValue(pathText(passFile).toStdString());
    const std::optional<std::string> secret = given ? std::optional<std::string>(given) : password;
    if (secret && !secret->empty())
        result.passLine = passField(host) + ":" + passField(port) + ":" + passField(dbname) + ":" + passField(user) +
                          ":" + passField(secret->c_str());
    return result;
}

void keepPassword(const std::filesystem::path& passFile, const std::string& line) {
    const QString name = pathText(passFile);
    if (!QDir().mkpath(QFileInfo(name).absolutePath()))
        throw ServiceError("the folder of " + name.toStdString() + " cannot be made");
    std::vector<std::string> kept;
    QFile old(name);
    if (old.open(QIODevice::ReadOnly)) {
        for (const QByteArray& l : old.readAll().split('\n')) {
            std::string s = l.trimmed().toStdString();
            if (!s.empty() && lineKey(s) != lineKey(line)) kept.push_back(s);
        }
        old.close();
    }
    kept.push_back(line);
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        throw ServiceError(name.toStdString() + " cannot be written: " + file.errorString().toStdString());
    for (const std::string& l : kept) file.write(QByteArray::fromStdString(l + "\n"));
    if (!file.commit())
        throw ServiceError(name.toStdString() + " cannot be written: " + file.errorString().toStdString());
}

}  // namespace tamarek::service
