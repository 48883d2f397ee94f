#include "report/report_project.h"

#include "store/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace tamarek::report {

namespace {

// Thrown inside the reader at the first thing that is not our format; turned
// into the one text the clerk sees at the edge of parseProject.
struct Invalid {};

// Nothing on a sheet of paper is ten metres away; bigger numbers are typos.
constexpr double kMaxMm = 10000;
constexpr double kMaxFontPt = 500;
constexpr double kMaxLineMm = 50;
// A receipt goes to the customer and the shop, perhaps a third to the
// workshop; a list of thousands is a slip of the editor that would tie the
// desk up generating pages, not a receipt.
constexpr qsizetype kMaxCopies = 10;

[[noreturn]] void invalid() { throw Invalid{}; }

QJsonObject object(const QJsonValue& v) {
    if (!v.isObject()) invalid();
    return v.toObject();
}

QJsonArray array(const QJsonValue& v) {
    if (!v.isArray()) invalid();
    return v.toArray();
}

QString string(const QJsonObject& o, const QString& key, const QString& fallback = QString(), bool required = false) {
    const QJsonValue v = o.value(key);
    if (v.isUndefined()) {
        if (required) invalid();
        return fallback;
    }
    if (!v.isString()) invalid();
    return v.toString();
}

bool flag(const QJsonObject& o, const QString& key, bool fallback) {
    const QJsonValue v = o.value(key);
    if (v.isUndefined()) return fallback;
    if (!v.isBool()) invalid();
    return v.toBool();
}

double number(const QJsonObject& o, const QString& key, double lo, double hi, bool required, double fallback = 0) {
    const QJsonValue v = o.value(key);
    if (v.isUndefined()) {
        if (required) invalid();
        return fallback;
    }
    if (!v.isDouble()) invalid();
    const double d = v.toDouble();
    if (!std::isfinite(d) || d < lo || d > hi) invalid();
    return d;
}

double position(const QJsonObject& o, const QString& key) { return number(o, key, -kMaxMm, kMaxMm, true); }
double extent(const QJsonObject& o, const QString& key) {
    const double d = number(o, key, 0, kMaxMm, true);
    if (d <= 0) invalid();
    return d;
}

QRectF box(const QJsonObject& o) { return QRectF(position(o, "x"), position(o, "y"), extent(o, "w"), extent(o, "h")); }

QColor color(const QJsonObject& o, const QString& key, const QColor& fallback) {
    const QJsonValue v = o.value(key);
    if (v.isUndefined()) return fallback;
    if (!v.isString()) invalid();
    const QString s = v.toString();
    // Only #rrggbb: colour names differ between systems.
    if (s.size() != 7 || !s.startsWith('#')) invalid();
    const QColor c(s);
    if (!c.isValid()) invalid();
    return c;
}

template <typename E>
E choice(const QJsonObject& o, const QString& key, std::initializer_list<std::pair<const char*, E>> options, E fallback) {
    const QJsonValue v = o.value(key);
    if (v.isUndefined()) return fallback;
    if (!v.isString()) invalid();
    for (const auto& [name, value] : options)
        if (v.toString() == QLatin1String(name)) return value;
    invalid();
}

FontStyle font(const QJsonObject& o) {
    FontStyle f;
    const QJsonValue v = o.value("font");
    if (v.isUndefined()) return f;
    const QJsonObject fo = object(v);
    f.family = string(fo, "family", f.family);
    if (f.family.trimmed().isEmpty()) invalid();
    if (fo.contains("size")) {
        f.sizePt = number(fo, "size", 0, kMaxFontPt, true);
        if (f.sizePt <= 0) invalid();
    }
    f.bold = flag(fo, "bold", false);
    f.italic = flag(fo, "italic", false);
    return f;
}

Item item(const QJsonValue& value) {
    const QJsonObject o = object(value);
    const QString type = string(o, "type", QString(), true);
    if (type == "text") {
        TextItem t;
        t.box = box(o);
        t.text = string(o, "text");
        t.font = font(o);
        t.align = choice(o, "align", {{"left", HAlign::Left}, {"center", HAlign::Center}, {"right", HAlign::Right}},
                         HAlign::Left);
        t.valign = choice(o, "valign", {{"top", VAlign::Top}, {"middle", VAlign::Middle}, {"bottom", VAlign::Bottom}},
                          VAlign::Top);
        t.wrap = flag(o, "wrap", true);
        t.flow = flag(o, "flow", false);
        t.color = color(o, "color", Qt::black);
        t.fill = color(o, "fill", QColor());
        return t;
    }
    if (type == "line") {
        LineItem l;
        l.from = QPointF(position(o, "x1"), position(o, "y1"));
        l.to = QPointF(position(o, "x2"), position(o, "y2"));
        l.widthMm = number(o, "width", 0, kMaxLineMm, false, l.widthMm);
        l.style = choice(o, "style", {{"solid", Qt::SolidLine}, {"dash", Qt::DashLine}, {"dot", Qt::DotLine}},
                         Qt::SolidLine);
        l.color = color(o, "color", Qt::black);
        return l;
    }
    if (type == "box") {
        BoxItem b;
        b.box = box(o);
        b.lineWidthMm = number(o, "line_width", 0, kMaxLineMm, false, b.lineWidthMm);
        b.color = color(o, "color", Qt::black);
        b.fill = color(o, "fill", QColor());
        return b;
    }
    if (type == "image") {
        ImageItem im;
        im.box = box(o);
        const QByteArray data = QByteArray::fromBase64(string(o, "data", QString(), true).toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
        if (data.isEmpty() || !im.image.loadFromData(data)) invalid();
        im.keepAspect = flag(o, "keep_aspect", true);
        return im;
    }
    if (type == "barcode") {
        BarcodeItem b;
        b.box = box(o);
        b.symbology = choice(o, "symbology", {{"code128", Symbology::Code128}, {"qr", Symbology::Qr}},
                             Symbology::Code128);
        b.data = string(o, "data", QString(), true);
        return b;
    }
    invalid();
}

std::vector<Item> items(const QJsonObject& o) {
    std::vector<Item> out;
    if (!o.contains("items")) return out;
    for (const QJsonValue& v : array(o.value("items"))) out.push_back(item(v));
    return out;
}

PageSetup page(const QJsonValue& value) {
    const QJsonObject o = object(value);
    PageSetup p;
    const QJsonValue size = o.value("size");
    if (size.isString()) {
        const QPageSize::PageSizeId id = choice(
            o, "size",
            {{"A3", QPageSize::A3}, {"A4", QPageSize::A4}, {"A5", QPageSize::A5}, {"A6", QPageSize::A6},
             {"B5", QPageSize::B5}, {"Letter", QPageSize::Letter}, {"Legal", QPageSize::Legal}},
            QPageSize::A4);
        p.size = QPageSize(id);
    } else {
        const QJsonObject so = object(size);
        p.size = QPageSize(QSizeF(extent(so, "width"), extent(so, "height")), QPageSize::Millimeter,
                           QString(), QPageSize::ExactMatch);
    }
    p.orientation = choice(o, "orientation",
                           {{"portrait", QPageLayout::Portrait}, {"landscape", QPageLayout::Landscape}},
                           QPageLayout::Portrait);
    if (o.contains("margins")) {
        const QJsonObject m = object(o.value("margins"));
        p.marginsMm = QMarginsF(number(m, "left", 0, kMaxMm, false), number(m, "top", 0, kMaxMm, false),
                                number(m, "right", 0, kMaxMm, false), number(m, "bottom", 0, kMaxMm, false));
    }
    const QRectF content = p.contentMm();
    if (content.width() <= 0 || content.height() <= 0) invalid();
    return p;
}

Report report(const QJsonValue& value) {
    const QJsonObject o = object(value);
    Report r;
    r.name = string(o, "name", QString(), true);
    if (!o.contains("page")) invalid();
    r.page = page(o.value("page"));
    if (o.contains("copies")) {
        const QJsonArray copies = array(o.value("copies"));
        if (copies.size() > kMaxCopies) invalid();
        for (const QJsonValue& c : copies) {
            if (!c.isString()) invalid();
            r.copies << c.toString();
        }
    }
    r.items = items(o);
    r.continuation.flowArea = QRectF(QPointF(0, 0), r.page.contentMm().size());
    if (o.contains("continuation")) {
        const QJsonObject c = object(o.value("continuation"));
        r.continuation.items = items(c);
        if (c.contains("flow_area")) r.continuation.flowArea = box(object(c.value("flow_area")));
    }
    return r;
}

}  // namespace

QSizeF PageSetup::sizeMm() const {
    const QSizeF s = size.size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

QRectF PageSetup::contentMm() const {
    return QRectF(QPointF(0, 0), sizeMm()).marginsRemoved(marginsMm);
}

const Report& Project::activeReport() const {
    for (const Report& r : reports)
        if (r.name == lastActive) return r;
    return reports.front();
}

Project parseProject(const QByteArray& json) {
    try {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
        if (error.error != QJsonParseError::NoError) invalid();
        if (!doc.isObject()) invalid();
        const QJsonObject root = doc.object();
        if (string(root, "format", QString(), true) != kFormatTag) invalid();
        if (root.value("version") != QJsonValue(kFormatVersion)) invalid();
        Project p;
        p.lastActive = string(root, "last_active");
        for (const QJsonValue& r : array(root.value("reports"))) p.reports.push_back(report(r));
        if (p.reports.empty()) invalid();
        return p;
    } catch (const Invalid&) {
        throw Error(kInvalidProjectText);
    }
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
    if (file.size() > kMaxProjectBytes) throw Error(kInvalidProjectText);
    // Read one byte past the limit so a file that grows while it is read, or
    // a device that reports no size, is still caught.
    const QByteArray bytes = file.read(kMaxProjectBytes + 1);
    if (bytes.size() > kMaxProjectBytes) throw Error(kInvalidProjectText);
    return parseProject(bytes);
}

}  // namespace tamarek::report
