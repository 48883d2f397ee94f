// Reads a PDF back the way a person would search it: poppler's pdftotext.
#pragma once

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

namespace tamarek::report::testing {

namespace detail {
inline QString runPdfToText(QStringList args, const QString& pdf) {
    args << "-enc"
         << "UTF-8" << pdf << "-";
    QProcess p;
    p.start(QStringLiteral(TAMAREK_PDFTOTEXT), args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}
}  // namespace detail

// The text of `pdf`, or of pages first..last; a null string when pdftotext
// cannot be run.
inline QString pdfText(const QString& pdf, int first = 0, int last = 0) {
    QStringList args;
    if (first > 0) args << "-f" << QString::number(first) << "-l" << QString::number(last);
    return detail::runPdfToText(args, pdf);
}

// The text line by line as it stands on the page (pdftotext -layout): what
// shares a line on paper shares a line here, whatever columns it is in.
inline QString pdfLayoutText(const QString& pdf) { return detail::runPdfToText({QStringLiteral("-layout")}, pdf); }

// Page count from pdfinfo, or -1.
inline int pdfPageCount(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral(TAMAREK_PDFINFO), {pdf});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return -1;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    return -1;
}

// A word on the page and the box pdftotext gives it (points, from the top
// left): the font's height, so a larger figure has a taller box.
struct PdfWord {
    QString text;
    QRectF box;
};

// Every word of `pdf`, or of its page `page` (from 1), with its box
// (pdftotext -bbox); empty when pdftotext cannot be run.
inline std::vector<PdfWord> pdfWords(const QString& pdf, int page = 0) {
    QStringList args{QStringLiteral("-bbox")};
    if (page > 0) args << "-f" << QString::number(page) << "-l" << QString::number(page);
    const QString html = detail::runPdfToText(args, pdf);
    static const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PdfWord> words;
    for (const QRegularExpressionMatch& m : word.globalMatch(html)) {
        QString text = m.captured(5);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
        words.push_back({text, QRectF(x0, y0, m.captured(3).toDouble() - x0, m.captured(4).toDouble() - y0)});
    }
    return words;
}

// Collapses every run of white space to one space, so a check does not
// depend on where a line happened to break.
inline QString words(const QString& text) { return text.simplified(); }

}  // namespace tamarek::report::testing
