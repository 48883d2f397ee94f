// File names as text and back, whatever the system's own encoding of names:
// for messages that name a file, and for names built from the case file's;
// and the name a file is written under until it is whole.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <filesystem>
#include <string>

namespace tamarek {

inline QString pathText(const std::filesystem::path& p) {
    const std::u8string s = p.u8string();
    return QString::fromUtf8(reinterpret_cast<const char*>(s.data()), static_cast<qsizetype>(s.size()));
}

inline std::filesystem::path textPath(const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    return std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(utf8.constData()), static_cast<std::size_t>(utf8.size())));
}

// The hidden name, beside `finalName` in the same folder, under which a file
// is written until it is whole and on the disk; unique to this process. A
// run that is killed may leave it behind, never a half file under the final
// name.
inline std::filesystem::path partFileName(const std::filesystem::path& finalName) {
    return textPath(QLatin1Char('.') + pathText(finalName.filename()) +
                    QStringLiteral(".%1.part").arg(QCoreApplication::applicationPid()));
}

}  // namespace tamarek
