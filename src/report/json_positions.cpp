#include "report/json_positions.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace tamarek::report {

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

qsizetype textStart(const QByteArray& text) { return text.startsWith(kByteOrderMark) ? 3 : 0; }

bool isPlainWord(const QString& key) {
    if (key.isEmpty() || key.front().isDigit()) return false;
    return std::all_of(key.begin(), key.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
               c == u'$';
    });
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The path itself, then each enclosing value's path, out to the root's "".
// A '.' or '[' inside a quoted key yields a prefix no value has, which is
// harmless: it is never found.
std::vector<QString> pathAndAncestors(const QString& path) {
    std::vector<QString> out{path};
    for (qsizetype k = path.size() - 1; k > 0; --k)
        if (path[k] == u'.' || path[k] == u'[') out.push_back(path.left(k));
    if (!path.isEmpty()) out.push_back(QString());
    return out;
}

// The string token starting at json[at] (a quote). Returns the offset just
// past its closing quote; `decoded` gets its text when asked for.
qsizetype readString(const QByteArray& json, qsizetype at, QString* decoded) {
    qsizetype i = at + 1;
    qsizetype run = i;  // start of bytes not yet decoded
    auto flush = [&](qsizetype end) {
        if (decoded && end > run) decoded->append(QString::fromUtf8(json.constData() + run, end - run));
    };
    while (i < json.size() && json[i] != '"') {
        if (json[i] != '\\') {
            ++i;
            continue;
        }
        flush(i);
        const char e = i + 1 < json.size() ? json[i + 1] : '\\';
        i += 2;
        if (decoded) {
            switch (e) {
            case 'b': decoded->append(u'\b'); break;
            case 'f': decoded->append(u'\f'); break;
            case 'n': decoded->append(u'\n'); break;
            case 'r': decoded->append(u'\r'); break;
            case 't': decoded->append(u'\t'); break;
            case 'u': {
                // Surrogate pairs come as two escapes, each one UTF-16 unit.
                bool ok = false;
                const ushort unit = json.mid(i, 4).toUShort(&ok, 16);
                if (ok) {
                    decoded->append(QChar(unit));
                    i += 4;
                }
                break;
            }
            default: decoded->append(QLatin1Char(e)); break;
            }
        }
        run = i;
    }
    flush(std::min(i, json.size()));
    return i + 1;
}

struct Container {
    bool array;
    QString path;
    qsizetype index = 0;  // of the element being read
    QString key;          // of the member being read
    bool wantKey = true;
};

}  // namespace

QString memberPath(const QString& parent, const QString& key) {
    if (isPlainWord(key)) return parent.isEmpty() ? key : parent + u'.' + key;
    QString quoted = key;
    quoted.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
    return parent + QLatin1String("[\"") + quoted + QLatin1String("\"]");
}

QString elementPath(const QString& parent, qsizetype index) { return parent + u'[' + QString::number(index) + u']'; }

std::vector<qsizetype> locatePaths(const QByteArray& json, const std::vector<QString>& paths) {
    // Only the wanted paths and their ancestors are kept: a large file has
    // many values, and problems are few.
    QSet<QString> wanted;
    for (const QString& p : paths)
        for (const QString& a : pathAndAncestors(p)) wanted.insert(a);
    QHash<QString, qsizetype> found;

    std::vector<Container> stack;
    auto valueStarts = [&](qsizetype at) {
        QString path;
        if (!stack.empty()) {
            const Container& c = stack.back();
            path = c.array ? elementPath(c.path, c.index) : memberPath(c.path, c.key);
        }
        if (wanted.contains(path)) found.insert(path, at);
        return path;
    };

    // The text is valid JSON, so a token is known by its first byte.
    qsizetype i = textStart(json);
    while (i < json.size()) {
        const char c = json[i];
        if (isBlank(c) || c == ':') {
            ++i;
        } else if (c == '{' || c == '[') {
            const QString path = valueStarts(i);
            stack.push_back(Container{c == '[', path, 0, QString(), true});
            ++i;
        } else if (c == '}' || c == ']') {
            if (!stack.empty()) stack.pop_back();
            ++i;
        } else if (c == ',') {
            if (!stack.empty()) {
                ++stack.back().index;
                stack.back().wantKey = true;
            }
            ++i;
        } else if (c == '"' && !stack.empty() && !stack.back().array && stack.back().wantKey) {
            Container& object = stack.back();
            object.key.clear();
            i = readString(json, i, &object.key);
            object.wantKey = false;
        } else if (c == '"') {
            valueStarts(i);
            i = readString(json, i, nullptr);
        } else {
            valueStarts(i);  // a number, true, false or null
            while (i < json.size() && !isBlank(json[i]) && json[i] != ',' && json[i] != ']' && json[i] != '}') ++i;
        }
    }

    std::vector<qsizetype> out;
    out.reserve(paths.size());
    for (const QString& p : paths) {
        qsizetype at = 0;
        for (const QString& a : pathAndAncestors(p)) {
            const auto hit = found.constFind(a);
            if (hit != found.constEnd()) {
                at = *hit;
                break;
            }
        }
        out.push_back(at);
    }
    return out;
}

std::vector<LineColumn> lineColumns(const QByteArray& text, const std::vector<qsizetype>& offsets) {
    std::vector<qsizetype> lineStarts{textStart(text)};
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i] == '\n') lineStarts.push_back(i + 1);

    std::vector<LineColumn> out;
    out.reserve(offsets.size());
    for (qsizetype offset : offsets) {
        offset = std::clamp<qsizetype>(offset, lineStarts.front(), text.size());
        const auto next = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
        const qsizetype start = *(next - 1);
        int column = 1;
        for (qsizetype k = start; k < offset; ++k)
            if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) ++column;  // not a continuation byte
        out.push_back({static_cast<int>(next - lineStarts.begin()), column});
    }
    return out;
}

}  // namespace tamarek::report
