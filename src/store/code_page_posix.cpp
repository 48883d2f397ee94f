#include "store/code_page.h"

#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

namespace tamarek::platform {
namespace {

constexpr char kUnmappable = 0x1A;  // what the ICU converter emits for "no such character"

}  // namespace

std::array<char16_t, 256> windows1250Characters() {
    std::array<char16_t, 256> table{};
    QStringDecoder decoder("windows-1250");
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const QString s = decoder.decode(QByteArrayView(&c, 1));
        table[static_cast<std::size_t>(b)] = s.size() == 1 ? s.at(0).unicode() : u'\uFFFD';
    }
    return table;
}

Windows1250Text toWindows1250(std::u16string_view text) {
    const QStringView view(text.data(), static_cast<qsizetype>(text.size()));
    QStringEncoder encoder("windows-1250");
    QByteArray out = encoder.encode(view);
    if (!encoder.hasError()) return {out.toStdString(), true};
    // The converter marks every character it cannot hold with 0x1A, one byte
    // per code point. Walk the code points beside the bytes to tell those
    // marks from a real U+001A, and store "?" for them.
    const auto codePoints = view.toUcs4();
    if (codePoints.size() == out.size()) {
        for (qsizetype i = 0; i < out.size(); ++i)
            if (out[i] == kUnmappable && codePoints[i] != 0x1A) out[i] = '?';
    } else {
        out.clear();
        for (char32_t cp : codePoints) {
            QStringEncoder one("windows-1250");
            QByteArray b = one.encode(QString::fromUcs4(&cp, 1));
            out += (one.hasError() || b.size() != 1) ? QByteArray("?") : b;
        }
    }
    return {out.toStdString(), false};
}

}  // namespace tamarek::platform
