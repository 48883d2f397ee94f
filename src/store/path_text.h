// File names as text and back, whatever the system's own encoding of names:
// for messages that name a file, and for names built from the case file's.
#pragma once

#include <QByteArray>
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

}  // namespace tamarek
