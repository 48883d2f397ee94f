// Where a value stands in a JSON text, for telling a shop which line of its
// hand-edited layout is wrong. QJsonDocument gives the values but not their
// places, so the places come from a light second reading of the same text.
//
// A path names a value the way the messages show it: `reports[0].items[3]`,
// `reports[0].page.size`; a key that is not a plain word is written
// `["like this"]`, so no key can pass for a path of several steps. The root
// is the empty path.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace tamarek::report {

QString memberPath(const QString& parent, const QString& key);
QString elementPath(const QString& parent, qsizetype index);

// The byte offset of each of `paths` in `json`, which QJsonDocument has
// already read without error. Where a path is not in the text (a key that is
// missing), the offset is that of its nearest enclosing value that is. A key
// given twice counts where it is given last, as QJsonDocument keeps the last.
std::vector<qsizetype> locatePaths(const QByteArray& json, const std::vector<QString>& paths);

// A place as an editor shows it: line and column from 1, the column counted
// in characters (UTF-8 sequences, a tab as one), a byte order mark not
// counted.
struct LineColumn {
    int line = 0;
    int column = 0;
};
// `offset` is clamped to the text; the end of the text is a place too.
std::vector<LineColumn> lineColumns(const QByteArray& text, const std::vector<qsizetype>& offsets);

}  // namespace tamarek::report
