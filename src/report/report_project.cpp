#include "report/report_project.h"

#include "report/json_positions.h"
#include "store/errors.h"
#include "store/translation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <optional>

namespace tamarek::report {

namespace {

// Nothing on a sheet of paper is ten metres away; bigger numbers are typos.
constexpr double kMaxMm = 10000;
constexpr double kMaxFontPt = 500;
constexpr double kMaxLineMm = 50;
// A receipt goes to the customer and the shop, perhaps a third to the
// workshop; a list of thousands is a slip of the editor that would tie the
// desk up generating pages, not a receipt.
constexpr qsizetype kMaxCopies = 10;
// How much of a wrong text a message repeats.
constexpr qsizetype kShownChars = 40;

// The numbers a key may hold, as its message names them.
struct Range {
    double lo;
    double hi;
    bool aboveLo = false;  // lo itself is not allowed

    bool holds(double d) const { return std::isfinite(d) && (aboveLo ? d > lo : d >= lo) && d <= hi; }
    QString text() const {
        return (aboveLo ? QStringLiteral("a number above %1 and up to %2") : QStringLiteral("a number from %1 to %2"))
            .arg(lo)
            .arg(hi);
    }
};

constexpr Range kPosition{-kMaxMm, kMaxMm};
constexpr Range kExtent{0, kMaxMm, true};
constexpr Range kMargin{0, kMaxMm};
constexpr Range kFontSize{0, kMaxFontPt, true};
constexpr Range kLineWidth{0, kMaxLineMm};

enum class Need { Optional, Required };

// A value of the file with its path; an undefined value is a key left out.
struct Node {
    QJsonValue value;
    QString path;
    bool present() const { return !value.isUndefined(); }
};

QString quoted(QString s) {
    const bool cut = s.size() > kShownChars;
    if (cut) s.truncate(s[kShownChars - 1].isHighSurrogate() ? kShownChars - 1 : kShownChars);
    QString out = QStringLiteral("\"");
    for (const QChar c : s) {
        if (c == u'"' || c == u'\\') out += u'\\';
        if (c.unicode() < 0x20)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out + (cut ? QStringLiteral("…\"") : QStringLiteral("\""));
}

// What a message says was found: "12pt" in quotes, 0.5, a list of 11.
QString found(const QJsonValue& v) {
    switch (v.type()) {
    case QJsonValue::String: return quoted(v.toString());
    case QJsonValue::Double: return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QJsonValue::Bool: return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array: {
        const qsizetype n = v.toArray().size();
        return n ? QStringLiteral("a list of %1").arg(n) : QStringLiteral("an empty list");
    }
    case QJsonValue::Object: return QStringLiteral("an object");
    case QJsonValue::Null:
    case QJsonValue::Undefined: break;
    }
    return QStringLiteral("null");
}

template <typename E>
using Options = std::initializer_list<std::pair<const char*, E>>;

template <typename E>
QString oneOf(Options<E> options) {
    QStringList names;
    for (const auto& option : options) names << quoted(QLatin1String(option.first));
    return QStringLiteral("one of ") + names.join(QLatin1String(", "));
}

// Reads the file's values into a Project, noting every value that is not
// what the format allows and going on with the next: a shop fixing its
// layout sees all its mistakes at once. What the reader returns is only
// used when it noted nothing.
class Reader {
public:
    // The problems noted so far, each with its path but no place yet: the
    // places in the text are found afterwards, for these few paths only.
    const std::vector<LayoutProblem>& noted() const { return noted_; }

    Project project(const Node& root) {
        if (!expectObject(root, QStringLiteral("an object with \"format\": ") + quoted(kFormatTag))) return {};
        // Another program's file, or another version of the format: what its
        // keys hold means nothing here, so nothing more is said about them.
        const Node format = member(root, "format");
        if (format.value != QJsonValue(kFormatTag)) {
            problem(format, quoted(kFormatTag));
            return {};
        }
        const Node version = member(root, "version");
        if (version.value != QJsonValue(kFormatVersion)) {
            problem(version, QString::number(kFormatVersion));
            return {};
        }
        Project p;
        p.lastActive = text(root, "last_active", Need::Optional);
        const Node reports = member(root, "reports");
        if (!expectList(reports, QStringLiteral("a list of reports"))) return p;
        const QJsonArray list = reports.value.toArray();
        if (list.isEmpty()) problem(reports, QStringLiteral("at least one report"));
        for (qsizetype i = 0; i < list.size(); ++i) p.reports.push_back(report(element(reports, i)));
        return p;
    }

private:
    Node member(const Node& object, const char* key) const {
        return {object.value.toObject().value(QLatin1String(key)), memberPath(object.path, QLatin1String(key))};
    }
    Node element(const Node& list, qsizetype index) const {
        return {list.value.toArray().at(index), elementPath(list.path, index)};
    }

    void note(const Node& at, const QString& message) { noted_.push_back({at.path, 0, 0, message}); }
    void problem(const Node& at, const QString& expected) {
        note(at, at.present() ? QStringLiteral("expected %1, found %2").arg(expected, found(at.value))
                              : QStringLiteral("missing, expected %1").arg(expected));
    }

    bool expectObject(const Node& n, const QString& what = QStringLiteral("an object")) {
        if (n.value.isObject()) return true;
        problem(n, what);
        return false;
    }
    bool expectList(const Node& n, const QString& what) {
        if (n.value.isArray()) return true;
        problem(n, what);
        return false;
    }

    QString text(const Node& o, const char* key, Need need, const QString& fallback = QString()) {
        const Node n = member(o, key);
        if (n.value.isString()) return n.value.toString();
        if (n.present() || need == Need::Required) problem(n, QStringLiteral("a text"));
        return fallback;
    }

    bool flag(const Node& o, const char* key, bool fallback) {
        const Node n = member(o, key);
        if (n.value.isBool()) return n.value.toBool();
        if (n.present()) problem(n, QStringLiteral("true or false"));
        return fallback;
    }

    double number(const Node& o, const char* key, const Range& range, Need need, double fallback = 0) {
        const Node n = member(o, key);
        if (n.value.isDouble() && range.holds(n.value.toDouble())) return n.value.toDouble();
        if (n.present() || need == Need::Required) problem(n, range.text());
        return fallback;
    }

    // Each value is read in a statement of its own, so that problems are
    // noted in the order of the keys (argument order is unspecified).
    QPointF point(const Node& o, const char* x, const char* y) {
        const double left = number(o, x, kPosition, Need::Required);
        return QPointF(left, number(o, y, kPosition, Need::Required));
    }
    QSizeF extent(const Node& o, const char* w, const char* h) {
        const double width = number(o, w, kExtent, Need::Required);
        return QSizeF(width, number(o, h, kExtent, Need::Required));
    }
    QRectF box(const Node& o) {
        const QPointF topLeft = point(o, "x", "y");
        return QRectF(topLeft, extent(o, "w", "h"));
    }

    QColor color(const Node& o, const char* key, const QColor& fallback) {
        const Node n = member(o, key);
        if (!n.present()) return fallback;
        // Only #rrggbb: colour names differ between systems.
        const QString s = n.value.toString();
        const QColor c(s);
        if (n.value.isString() && s.size() == 7 && s.startsWith(u'#') && c.isValid()) return c;
        problem(n, QStringLiteral("a colour written #rrggbb"));
        return fallback;
    }

    // Nothing when the key is left out (noted when it is required) or holds
    // a name not among the options.
    template <typename E>
    std::optional<E> pick(const Node& o, const char* key, Options<E> options, Need need) {
        const Node n = member(o, key);
        for (const auto& [name, value] : options)
            if (n.value.isString() && n.value.toString() == QLatin1String(name)) return value;
        if (n.present() || need == Need::Required) problem(n, oneOf(options));
        return std::nullopt;
    }
    template <typename E>
    E choice(const Node& o, const char* key, Options<E> options, E fallback) {
        return pick(o, key, options, Need::Optional).value_or(fallback);
    }

    FontStyle font(const Node& item) {
        FontStyle f;
        const Node n = member(item, "font");
        if (!n.present() || !expectObject(n)) return f;
        f.family = text(n, "family", Need::Optional, f.family);
        if (f.family.trimmed().isEmpty()) problem(member(n, "family"), QStringLiteral("the name of a font"));
        f.sizePt = number(n, "size", kFontSize, Need::Optional, f.sizePt);
        f.bold = flag(n, "bold", false);
        f.italic = flag(n, "italic", false);
        return f;
    }

    enum class Kind { Text, Line, Box, Image, Barcode };

    std::optional<Item> item(const Node& n) {
        if (!expectObject(n)) return std::nullopt;
        const std::optional<Kind> kind = pick<Kind>(n, "type",
                                                    {{"text", Kind::Text},
                                                     {"line", Kind::Line},
                                                     {"box", Kind::Box},
                                                     {"image", Kind::Image},
                                                     {"barcode", Kind::Barcode}},
                                                    Need::Required);
        if (!kind) return std::nullopt;  // its other keys mean nothing without a kind
        switch (*kind) {
        case Kind::Text: {
            TextItem t;
            t.box = box(n);
            t.text = text(n, "text", Need::Optional);
            t.font = font(n);
            t.align = choice(n, "align", {{"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}},
                             HAlign::Left);
            t.valign = choice(n, "valign",
                              {{"top", VAlign::Top}, {"middle", VAlign::Middle}, {"bottom", VAlign::Bottom}},
                              VAlign::Top);
            t.wrap = flag(n, "wrap", true);
            t.flow = flag(n, "flow", false);
            t.color = color(n, "color", Qt::black);
            t.fill = color(n, "fill", QColor());
            return t;
        }
        case Kind::Line: {
            LineItem l;
            l.from = point(n, "x1", "y1");
            l.to = point(n, "x2", "y2");
            l.widthMm = number(n, "width", kLineWidth, Need::Optional, l.widthMm);
            l.style = choice(n, "style", {{"solid", Qt::SolidLine}, {"dash", Qt::DashLine}, {"dot", Qt::DotLine}},
                             Qt::SolidLine);
            l.color = color(n, "color", Qt::black);
            return l;
        }
        case Kind::Box: {
            BoxItem b;
            b.box = box(n);
            b.lineWidthMm = number(n, "line_width", kLineWidth, Need::Optional, b.lineWidthMm);
            b.color = color(n, "color", Qt::black);
            b.fill = color(n, "fill", QColor());
            return b;
        }
        case Kind::Image: {
            ImageItem im;
            im.box = box(n);
            const Node data = member(n, "data");
            const QByteArray bytes = QByteArray::fromBase64(text(n, "data", Need::Required).toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
            if (data.value.isString() && (bytes.isEmpty() || !im.image.loadFromData(bytes)))
                problem(data, QStringLiteral("a PNG or JPEG picture in base64"));
            im.keepAspect = flag(n, "keep_aspect", true);
            return im;
        }
        case Kind::Barcode: {
            BarcodeItem b;
            b.box = box(n);
            b.symbology = choice(n, "symbology", {{"code128", Symbology::Code128}, {"qr", Symbology::Qr}},
                                 Symbology::Code128);
            b.data = text(n, "data", Need::Required);
            return b;
        }
        }
        return std::nullopt;
    }

    std::vector<Item> items(const Node& o) {
        std::vector<Item> out;
        const Node n = member(o, "items");
        if (!n.present() || !expectList(n, QStringLiteral("a list of items"))) return out;
        for (qsizetype i = 0; i < n.value.toArray().size(); ++i)
            if (std::optional<Item> it = item(element(n, i))) out.push_back(std::move(*it));
        return out;
    }

    PageSetup page(const Node& report) {
        PageSetup p;
        const Node n = member(report, "page");
        if (!expectObject(n, QStringLiteral("an object with the page's \"size\""))) return p;
        const std::size_t before = noted_.size();
        const Node size = member(n, "size");
        if (size.value.isString()) {
            p.size = QPageSize(choice(n, "size",
                                      {{"A3", QPageSize::A3},
                                       {"A4", QPageSize::A4},
                                       {"A5", QPageSize::A5},
                                       {"A6", QPageSize::A6},
                                       {"B5", QPageSize::B5},
                                       {"Letter", QPageSize::Letter},
                                       {"Legal", QPageSize::Legal}},
                                      QPageSize::A4));
        } else if (size.value.isObject()) {
            p.size = QPageSize(extent(size, "width", "height"), QPageSize::Millimeter, QString(),
                               QPageSize::ExactMatch);
        } else {
            problem(size, QStringLiteral("a size name such as \"A4\" or {\"width\": ..., \"height\": ...} in mm"));
        }
        p.orientation = choice(n, "orientation",
                               {{"portrait", QPageLayout::Portrait}, {"landscape", QPageLayout::Landscape}},
                               QPageLayout::Portrait);
        const Node margins = member(n, "margins");
        if (margins.present() && expectObject(margins)) {
            for (const auto& [key, set] :
                 {std::pair{"left", &QMarginsF::setLeft}, std::pair{"top", &QMarginsF::setTop},
                  std::pair{"right", &QMarginsF::setRight}, std::pair{"bottom", &QMarginsF::setBottom}})
                (p.marginsMm.*set)(number(margins, key, kMargin, Need::Optional));
        }
        // Whether the margins leave room can only be told of a page whose
        // size and margins were read.
        if (noted_.size() == before) {
            const QSizeF paper = p.sizeMm();
            const QMarginsF& m = p.marginsMm;
            auto roomFor = [&](double sum, double side, const char* pair) {
                if (sum >= side)
                    note(margins, QStringLiteral("expected %1 margins of less than %2 mm together, found %3")
                                      .arg(QLatin1String(pair))
                                      .arg(side)
                                      .arg(sum));
            };
            roomFor(m.left() + m.right(), paper.width(), "left and right");
            roomFor(m.top() + m.bottom(), paper.height(), "top and bottom");
        }
        return p;
    }

    Report report(const Node& n) {
        Report r;
        if (!expectObject(n)) return r;
        r.name = text(n, "name", Need::Required);
        r.page = page(n);
        const Node copies = member(n, "copies");
        if (copies.present() && expectList(copies, QStringLiteral("a list of copy names"))) {
            const qsizetype count = copies.value.toArray().size();
            if (count > kMaxCopies) problem(copies, QStringLiteral("at most %1 copies").arg(kMaxCopies));
            for (qsizetype i = 0; i < count; ++i) {
                const Node c = element(copies, i);
                if (c.value.isString())
                    r.copies << c.value.toString();
                else
                    problem(c, QStringLiteral("a text"));
            }
        }
        r.items = items(n);
        r.continuation.flowArea = QRectF(QPointF(0, 0), r.page.contentMm().size());
        const Node continuation = member(n, "continuation");
        if (continuation.present() && expectObject(continuation)) {
            r.continuation.items = items(continuation);
            const Node area = member(continuation, "flow_area");
            if (area.present() && expectObject(area)) r.continuation.flowArea = box(area);
        }
        const Node last = member(n, "last_page");
        if (last.present() && expectObject(last)) r.lastPage = items(last);
        return r;
    }

    std::vector<LayoutProblem> noted_;
};

// Qt's offset is where its reader stopped: one past the character it could
// not take, except for trailing garbage, where it is the garbage itself.
qsizetype syntaxErrorOffset(const QByteArray& json, const QJsonParseError& error) {
    qsizetype at = error.offset - (error.error == QJsonParseError::GarbageAtEnd ? 0 : 1);
    at = std::clamp<qsizetype>(at, 0, json.size());
    while (error.error == QJsonParseError::GarbageAtEnd && at < json.size() && QChar(json[at]).isSpace()) ++at;
    return at;
}

}  // namespace

QSizeF PageSetup::sizeMm() const {
    const QSizeF s = size.size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

QRectF PageSetup::contentMm() const { return QRectF(QPointF(0, 0), sizeMm()).marginsRemoved(marginsMm); }

const Report& Project::activeReport() const {
    for (const Report& r : reports)
        if (r.name == lastActive) return r;
    return reports.front();
}

Project parseProject(const QByteArray& json) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        const LineColumn place = lineColumns(json, {syntaxErrorOffset(json, error)}).front();
        throw ProjectFormatError(
            {LayoutProblem{QString(), place.line, place.column,
                           translate("tamarek-cases", "not valid JSON: %1").arg(error.errorString())}});
    }
    // A document that parses is an object or a list; a list is caught as
    // not being an object.
    const QJsonValue root = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
    Reader reader;
    Project p = reader.project(Node{root, QString()});
    if (reader.noted().empty()) return p;

    std::vector<LayoutProblem> problems = reader.noted();
    std::vector<QString> paths;
    for (const LayoutProblem& n : problems) paths.push_back(n.path);
    const std::vector<LineColumn> places = lineColumns(json, locatePaths(json, paths));
    for (std::size_t k = 0; k < problems.size(); ++k) {
        problems[k].line = places[k].line;
        problems[k].column = places[k].column;
    }
    // In the file's order; problems at one place keep the order they were
    // noted in. A place follows its offset, as values start on characters.
    std::stable_sort(problems.begin(), problems.end(), [](const LayoutProblem& a, const LayoutProblem& b) {
        return std::pair(a.line, a.column) < std::pair(b.line, b.column);
    });
    throw ProjectFormatError(std::move(problems));
}

namespace {

// "<lead>:", then the file's full path in quotes on a line of its own.
QString aboutProjectFile(const QString& lead, const QString& fullPath) {
    return lead + QChar('\r') + QChar('"') + QDir::toNativeSeparators(fullPath) + QChar('"');
}

}  // namespace

QString missingProjectText(const QString& fullPath) {
    return aboutProjectFile(QStringLiteral("The following reporting project does not exist:"), fullPath);
}

Project loadProject(const QString& path) {
    const QString full = QFileInfo(path).absoluteFilePath();
    QFile file(full);
    if (!QFileInfo(full).isFile()) throw Error(missingProjectText(full));
    // A file that is there but cannot be opened is named as such, so the
    // shop looks at its permissions rather than for a lost file.
    if (!file.open(QIODevice::ReadOnly))
        throw Error(aboutProjectFile(QStringLiteral("The following reporting project cannot be read:"), full));
    // Read one byte past the limit so a file that grows while it is read, or
    // a device that reports no size, is still caught.
    const QByteArray bytes = file.size() > kMaxProjectBytes ? QByteArray() : file.read(kMaxProjectBytes + 1);
    const qint64 size = std::max<qint64>(file.size(), bytes.size());
    if (size > kMaxProjectBytes)
        throw ProjectFormatError({LayoutProblem{
            QString(), 0, 0,
            QStringLiteral("expected a file of at most %1 bytes, found %2").arg(kMaxProjectBytes).arg(size)}});
    return parseProject(bytes);
}

}  // namespace tamarek::report
