/*
 * Turns a report file's JSON text into a shared, read-only ReportDefinition, refusing any key,
 * type or value it does not expect with a ReportError that names the file and the dotted path to
 * the faulty object. parseReportDefinition checks the format, then reads the page, the main
 * section, an optional no-data line and the subreports, and last checks every subreport element
 * against the subreports it read. Node wraps each JSON object with its path, so every reader can
 * fail with a precise message. ParseContext carries the file name, the picture folder, the
 * definition being filled (pictures are appended to it) and the captions of the section being
 * read. splitQuery and splitTextTemplate cut query text and printed text into literal pieces and
 * reference pieces.
 */
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportError.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QSet>

namespace platform::report {

namespace {

// The root "format" value must equal this text exactly; any other value, or none at all, stops the
// parse in parseReportDefinition.
constexpr char kFormat[] = "rehabmed-report/1";

// Paper sizes in millimetres, portrait.
struct NamedSize {
    const char* name;
    qreal width;
    qreal height;
};
// Searched case-insensitively by readPage. Orientation is applied afterwards by swapping the two
// sides, so "A4" in landscape becomes 297 x 210 mm.
constexpr NamedSize kSizes[] = {
    {"Letter", 215.9, 279.4},
    {"Legal", 215.9, 355.6},
    {"A4", 210.0, 297.0},
    {"A5", 148.0, 210.0},
    {"HalfLetter", 139.7, 215.9},
    {"Folio", 215.9, 330.2},
};

// Reads one JSON object, remembering where it is for messages and refusing
// keys it does not know (a misspelt key is a fault, not a silent default).
class Node {
public:
    // m_where is the dotted path to this object, such as "bands.detail.elements[2]", and is empty
    // at the root; m_source is the file name that opens every message.
    Node(const QJsonObject& o, QString where, const QString& source)
        : m_o(o), m_where(std::move(where)), m_source(source) {}

    // Messages read "source: where: what", with "top level" standing in for an empty path. It
    // always throws, so callers may treat it as the end of their branch.
    [[noreturn]] void fail(const QString& what) const
    {
        throw ReportError(QStringLiteral("%1: %2: %3").arg(m_source, m_where.isEmpty() ? QStringLiteral("top level") : m_where, what));
    }

    // A key starting with "#" is a comment and passes. A key matching "password" in any case is
    // refused before the known-key test, so listing it among the allowed keys would still not
    // admit it. Any other key not in the list fails, so a misspelt key stops the parse.
    void allow(std::initializer_list<const char*> keys) const
    {
        QSet<QString> known;
        for (const char* k : keys)
            known.insert(QString::fromLatin1(k));
        for (auto it = m_o.begin(); it != m_o.end(); ++it) {
            if (it.key() == QLatin1String("password") || it.key().compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
                fail(QStringLiteral("a report file holds no password; reports run over the program's own connection"));
            if (it.key().startsWith(u'#'))
                continue; // "#": a comment
            if (!known.contains(it.key()))
                fail(QStringLiteral("unknown key \"%1\"").arg(it.key()));
        }
    }

    bool has(const char* key) const { return m_o.contains(QLatin1String(key)); }

    // Absent and JSON null both count as missing; "required" fails only then, so an empty string
    // passes. An array of strings is joined with newlines: ["SELECT a", "FROM b"] gives "SELECT
    // a\nFROM b". Numbers, booleans and objects fail.
    QString text(const char* key, const QString& def = {}, bool required = false) const
    {
        const QJsonValue v = m_o.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull()) {
            if (required)
                fail(QStringLiteral("\"%1\" is missing").arg(QLatin1String(key)));
            return def;
        }
        if (v.isArray()) {
            // A long query may be written as an array of lines.
            QStringList lines;
            for (const QJsonValue& line : v.toArray()) {
                if (!line.isString())
                    fail(QStringLiteral("\"%1\" must be text or a list of texts").arg(QLatin1String(key)));
                lines << line.toString();
            }
            return lines.join(u'\n');
        }
        if (!v.isString())
            fail(QStringLiteral("\"%1\" must be text").arg(QLatin1String(key)));
        return v.toString();
    }

    // Unlike text(), JSON null is not treated as absent here: it fails as "must be a number".
    // Required callers still pass a def, which is never used when the key is missing.
    qreal number(const char* key, qreal def, bool required = false) const
    {
        const QJsonValue v = m_o.value(QLatin1String(key));
        if (v.isUndefined()) {
            if (required)
                fail(QStringLiteral("\"%1\" is missing").arg(QLatin1String(key)));
            return def;
        }
        if (!v.isDouble())
            fail(QStringLiteral("\"%1\" must be a number").arg(QLatin1String(key)));
        return v.toDouble();
    }

    // Only an absent key yields def; null or any non-boolean value fails.
    bool flag(const char* key, bool def) const
    {
        const QJsonValue v = m_o.value(QLatin1String(key));
        if (v.isUndefined())
            return def;
        if (!v.isBool())
            fail(QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
        return v.toBool();
    }

    // An absent key yields a Node over an empty object, so callers can call allow() and read
    // defaults without testing has() first. JSON null is neither undefined nor an object, so it
    // fails.
    Node object(const char* key) const
    {
        const QJsonValue v = m_o.value(QLatin1String(key));
        if (!v.isUndefined() && !v.isObject())
            fail(QStringLiteral("\"%1\" must be an object").arg(QLatin1String(key)));
        return Node(v.toObject(), join(QLatin1String(key)), m_source);
    }

    // An absent key gives an empty list. Each item gets the path "key[i]" under its parent, such
    // as "bands.detail.elements[0]", and an item that is not an object fails with that indexed
    // path.
    std::vector<Node> array(const char* key) const
    {
        const QJsonValue v = m_o.value(QLatin1String(key));
        std::vector<Node> out;
        if (v.isUndefined())
            return out;
        if (!v.isArray())
            fail(QStringLiteral("\"%1\" must be a list").arg(QLatin1String(key)));
        const QJsonArray a = v.toArray();
        for (int i = 0; i < a.size(); ++i) {
            const QString where = join(QStringLiteral("%1[%2]").arg(QLatin1String(key)).arg(i));
            if (!a[i].isObject())
                throw ReportError(QStringLiteral("%1: %2: must be an object").arg(m_source, where));
            out.emplace_back(a[i].toObject(), where, m_source);
        }
        return out;
    }

    // Gives the JSON object itself, for maps whose keys are free names (links, words, captions)
    // rather than a fixed set.
    const QJsonObject& raw() const { return m_o; }
    bool empty() const { return m_o.isEmpty(); }
    const QString& where() const { return m_where; }

    // The match is case-insensitive, and an absent or empty value gives def. On a miss, the
    // message lists every option name in the order given, including spelling variants such as
    // "centre".
    template <class E>
    E choice(const char* key, E def, std::initializer_list<std::pair<const char*, E>> options) const
    {
        const QString v = text(key);
        if (v.isEmpty())
            return def;
        QStringList names;
        for (const auto& [name, value] : options) {
            if (v.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return value;
            names << QString::fromLatin1(name);
        }
        fail(QStringLiteral("\"%1\" is \"%2\"; expected one of %3").arg(QLatin1String(key), v, names.join(QStringLiteral(", "))));
    }

private:
    // Extends the path, so "bands" and "detail" become "bands.detail"; at the root the key alone
    // is the path.
    QString join(const QString& key) const { return m_where.isEmpty() ? key : m_where + u'.' + key; }

    QJsonObject m_o;
    QString m_where;
    QString m_source;
};

// An absent or empty value gives def. Anything else must be accepted by QColor::fromString, such
// as "#rrggbb" or a colour name.
QColor readColor(const Node& n, const char* key, const QColor& def)
{
    const QString t = n.text(key);
    if (t.isEmpty())
        return def;
    const QColor c = QColor::fromString(t);
    if (!c.isValid())
        n.fail(QStringLiteral("\"%1\" is not a colour (write \"#rrggbb\" or a colour name)").arg(QLatin1String(key)));
    return c;
}

// Starts from base and replaces only the keys given, so a section font flows to its bands and a
// band font to its elements. The 3..96 point check runs only when a font object is present.
FontStyle readFont(const Node& parent, const char* key, const FontStyle& base)
{
    if (!parent.has(key))
        return base;
    const Node n = parent.object(key);
    n.allow({"family", "size", "bold", "italic", "underline"});
    FontStyle f = base;
    f.family = n.text("family", base.family);
    f.size = n.number("size", base.size);
    if (f.size < 3 || f.size > 96)
        n.fail(QStringLiteral("font size %1 is outside 3..96 points").arg(f.size));
    f.bold = n.flag("bold", base.bold);
    f.italic = n.flag("italic", base.italic);
    f.underline = n.flag("underline", base.underline);
    return f;
}

// captions points at the captions of the section now being read: readSection sets it and then
// restores the outer value. It is null outside any section.
struct ParseContext {
    QString source;
    QString folder;
    ReportDefinition* def = nullptr;
    const QMap<QString, QString>* captions = nullptr; // the section's, being read
};

// An absent "describes" gives Describes::Nothing.
Describes readDescribes(const Node& n)
{
    return n.choice<Describes>("describes", Describes::Nothing,
                               {{"hospital", Describes::Hospital},
                                {"title", Describes::Title},
                                {"qualifier", Describes::Qualifier},
                                {"subject", Describes::Subject}});
}

// The column is lower-cased to match the lower-cased caption keys. With no entry, the caption is
// the column's own name ("Ventricular" stays "Ventricular"), which is the case
// headColumnsByTheirLabels later looks for.
QString defaultCaption(const ParseContext& ctx, const QString& column)
{
    return ctx.captions ? ctx.captions->value(column.toLower(), column) : column;
}

// Converts points to millimetres (25.4 / 72) and adds 35% for line spacing: a 10 pt font gives 10
// * 25.4 / 72 * 1.35 ≈ 4.76 mm.
qreal defaultHeight(const FontStyle& f) { return f.size * 25.4 / 72.0 * 1.35; }

ElementDef readElement(const Node& n, const FontStyle& bandFont, ParseContext& ctx)
{
    ElementDef e;
    // Font, colour, name and alignment are read for every kind before its own allow() list. A key
    // the kind does not allow is still refused by that list.
    const QString type = n.text("type", {}, true);
    static const std::pair<const char*, ElementKind> kinds[] = {
        {"field", ElementKind::Field}, {"text", ElementKind::Text}, {"total", ElementKind::Total},
        {"line", ElementKind::Line},   {"box", ElementKind::Box},   {"picture", ElementKind::Picture},
        {"subreport", ElementKind::Subreport},
    };
    // The names in the table are all distinct, so at most one of them matches even though the loop
    // does not stop early.
    bool known = false;
    for (const auto& [name, kind] : kinds) {
        if (type.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            e.kind = kind;
            known = true;
        }
    }
    if (!known)
        n.fail(QStringLiteral("unknown element type \"%1\" (field, text, total, line, box, picture, subreport)").arg(type));

    e.font = readFont(n, "font", bandFont);
    e.color = readColor(n, "color", Qt::black);
    e.name = n.text("name");
    e.align = n.choice<Align>("align", Align::Left,
                              {{"left", Align::Left}, {"center", Align::Center}, {"centre", Align::Center}, {"right", Align::Right}});

    // x and y default to 0. Height defaults to one line of the element's own font, which is why
    // font is read first. Width is required whenever needWidth is set, and every caller here sets
    // it.
    auto readRect = [&](bool needWidth) {
        const qreal x = n.number("x", 0);
        const qreal y = n.number("y", 0);
        const qreal w = n.number("width", 0, needWidth);
        const qreal h = n.number("height", defaultHeight(e.font));
        if (w < 0 || h < 0)
            n.fail(QStringLiteral("width and height cannot be negative"));
        e.rect = QRectF(x, y, w, h);
    };

    switch (e.kind) {
    // A field needs a column. Its caption comes from the section's captions, and failing that from
    // the column name, unless "caption" is given.
    case ElementKind::Field:
        n.allow({"type", "name", "column", "x", "y", "width", "height", "format", "kind", "align", "font", "color", "caption", "canGrow",
                 "describes"});
        readRect(true);
        e.column = n.text("column", {}, true);
        e.format = n.text("format");
        e.valueKind = n.choice<ValueKind>("kind", ValueKind::Auto,
                                          {{"auto", ValueKind::Auto}, {"text", ValueKind::Text}, {"number", ValueKind::Number}, {"date", ValueKind::Date}});
        e.caption = n.text("caption", defaultCaption(ctx, e.column));
        e.canGrow = n.flag("canGrow", false);
        e.describes = readDescribes(n);
        break;
    case ElementKind::Text:
        n.allow({"type", "name", "text", "x", "y", "width", "height", "align", "font", "color", "canGrow", "describes"});
        readRect(true);
        e.text = n.text("text");
        // The splitter's message is passed on through fail(), so it gains the file name and the
        // element's path.
        try {
            e.pieces = splitTextTemplate(e.text);
        } catch (const ReportError& err) {
            n.fail(err.message());
        }
        e.canGrow = n.flag("canGrow", false);
        e.describes = readDescribes(n);
        break;
    // A count may omit "column", and then its caption defaults to "Count". netOf is allowed only
    // on a distinctCount. A scope is checked later, in readSection, against the section's groups.
    // A total always holds a number.
    case ElementKind::Total:
        n.allow({"type", "name", "function", "column", "scope", "netOf", "x", "y", "width", "height", "format", "align", "font", "color",
                 "caption"});
        readRect(true);
        e.function = n.choice<TotalFunction>("function", TotalFunction::Sum,
                                             {{"sum", TotalFunction::Sum}, {"count", TotalFunction::Count},
                                              {"distinctCount", TotalFunction::DistinctCount}, {"minimum", TotalFunction::Minimum},
                                              {"maximum", TotalFunction::Maximum}, {"average", TotalFunction::Average}});
        e.column = n.text("column");
        if (e.column.isEmpty() && e.function != TotalFunction::Count)
            n.fail(QStringLiteral("a total other than a count needs \"column\""));
        e.scope = n.text("scope");
        e.netOf = n.text("netOf");
        if (!e.netOf.isEmpty() && e.function != TotalFunction::DistinctCount)
            n.fail(QStringLiteral("\"netOf\" belongs to a distinctCount"));
        e.format = n.text("format");
        e.valueKind = ValueKind::Number;
        e.caption = n.text("caption", e.column.isEmpty() ? QStringLiteral("Count") : defaultCaption(ctx, e.column));
        break;
    // A line is given either by two end points, where all four become required once "x1" is
    // present, or by x, y and offsets width and height. Unlike readRect, those offsets may be
    // negative here.
    case ElementKind::Line: {
        n.allow({"type", "name", "x", "y", "width", "height", "x1", "y1", "x2", "y2", "pen", "color"});
        if (n.has("x1")) {
            e.line = QLineF(n.number("x1", 0, true), n.number("y1", 0, true), n.number("x2", 0, true), n.number("y2", 0, true));
        } else {
            const qreal x = n.number("x", 0);
            const qreal y = n.number("y", 0);
            e.line = QLineF(x, y, x + n.number("width", 0), y + n.number("height", 0));
        }
        // The rect is the line's normalized bounding box: a line from (10,5) to (2,5) gets a rect
        // at x 2, width 8, height 0.
        e.rect = QRectF(e.line.p1(), e.line.p2()).normalized();
        // A line or box pen is 0.5 when "pen" is absent; it is not range-checked here.
        e.pen = n.number("pen", 0.5);
        break;
    }
    case ElementKind::Box:
        n.allow({"type", "name", "x", "y", "width", "height", "pen", "color", "fill"});
        readRect(true);
        e.pen = n.number("pen", 0.5);
        e.fill = readColor(n, "fill", QColor());
        break;
    // A relative file name is taken against ctx.folder. The image is loaded now and appended to
    // the definition's pictures, and the element keeps only its index there. A failure names the
    // path that was tried.
    case ElementKind::Picture: {
        n.allow({"type", "name", "file", "x", "y", "width", "height"});
        readRect(true);
        const QString file = n.text("file", {}, true);
        const QString path = QFileInfo(file).isAbsolute() ? file : QDir(ctx.folder).filePath(file);
        QImage image(path);
        if (image.isNull())
            n.fail(QStringLiteral("cannot read the picture \"%1\"").arg(path));
        e.picture = int(ctx.def->pictures.size());
        ctx.def->pictures.push_back(std::move(image));
        break;
    }
    // Here "name" names the target subreport and is required; it also fills e.name above. Each
    // link maps a parameter of that subreport to a column of this report. Both the subreport and
    // its parameters are checked later, in parseReportDefinition, once all subreports are read.
    case ElementKind::Subreport: {
        n.allow({"type", "name", "x", "y", "width", "height", "links"});
        readRect(true);
        e.subreport = n.text("name", {}, true);
        const Node links = n.object("links");
        for (auto it = links.raw().begin(); it != links.raw().end(); ++it) {
            if (!it.value().isString())
                links.fail(QStringLiteral("a link names a column of this report: \"%1\"").arg(it.key()));
            e.links.insert(it.key(), it.value().toString());
        }
        break;
    }
    }
    return e;
}

// An absent band comes back with present false and defaults. A present band needs a height from 0
// to 1000 mm. Its font starts from the given font and is passed down to each of its elements.
BandDef readBand(const Node& parent, const char* key, const FontStyle& font, ParseContext& ctx)
{
    BandDef b;
    if (!parent.has(key))
        return b;
    const Node n = parent.object(key);
    n.allow({"height", "visible", "hideWhenEmpty", "newPageBefore", "elements", "font"});
    b.present = true;
    b.height = n.number("height", 0, true);
    if (b.height < 0 || b.height > 1000)
        n.fail(QStringLiteral("height %1 mm is not a band height").arg(b.height));
    b.visible = n.flag("visible", true);
    // hideWhenEmpty is kept as text and not checked here.
    b.hideWhenEmpty = n.text("hideWhenEmpty");
    b.newPageBefore = n.flag("newPageBefore", false);
    const FontStyle bandFont = readFont(n, "font", font);
    for (const Node& e : n.array("elements"))
        b.elements.push_back(readElement(e, bandFont, ctx));
    return b;
}

// The label a text prints before a value ("Rhythm" of "Rhythm: {Rhythm}",
// "Room" of "{PatientKind}   Room: {RoomID}"): the words before the colon,
// after whatever value or separator stands before them; empty where the
// text before the value is no label.
QString labelBefore(const QString& literal)
{
    // Trailing spaces are dropped first, and the text must then end in ":" to be a label at all.
    // "Rhythm: " gives "Rhythm"; "Total " gives empty.
    QString label = literal;
    while (!label.isEmpty() && label.back().isSpace())
        label.chop(1);
    if (!label.endsWith(u':'))
        return {};
    label.chop(1);
    // A separator is two or more spaces, a spaced "-", "|" or "/", or a comma or semicolon, and
    // the label is what follows the last one. Example: "   Room: " becomes "   Room", the run of
    // three spaces is the last separator, and "Room" remains.
    static const QRegularExpression apart(QStringLiteral("\\s{2,}|\\s[-|/]\\s|[,;]\\s*"));
    QRegularExpressionMatch last;
    if (label.lastIndexOf(apart, -1, &last) >= 0)
        label = label.mid(last.capturedEnd());
    return label.trimmed();
}

// A column that neither the file's captions nor its field heads takes, in
// the exports, the label a text of the section prints before it, so that
// a workbook says what the page says ("Ventricular rate", not the query's
// "Ventricular").
void headColumnsByTheirLabels(SectionDef& s)
{
    // Bands are visited in print order (page header, report header, group headers, detail, group
    // footers, report footer, page footer). The first label met for a column wins, because later
    // ones are skipped once it is known.
    std::vector<BandDef*> bands{&s.pageHeader, &s.reportHeader};
    for (GroupDef& g : s.groups)
        bands.push_back(&g.header);
    bands.push_back(&s.detail);
    for (GroupDef& g : s.groups)
        bands.push_back(&g.footer);
    bands.insert(bands.end(), {&s.reportFooter, &s.pageFooter});
    QMap<QString, QString> labels;
    for (const BandDef* b : bands)
        for (const ElementDef& e : b->elements)
            for (size_t i = 1; e.kind == ElementKind::Text && i < e.pieces.size(); ++i) {
                const TextPiece& p = e.pieces[i];
                const QString key = p.text.toLower();
                if (p.kind != TextPiece::Column || e.pieces[i - 1].kind != TextPiece::Literal || s.captions.contains(key)
                    || labels.contains(key))
                    continue;
                const QString label = labelBefore(e.pieces[i - 1].text);
                if (!label.isEmpty())
                    labels.insert(key, label);
            }
    // Only fields and totals whose caption is still exactly the column's name take the label,
    // compared case-sensitively. So "column": "Ventricular" under "Ventricular rate:
    // {Ventricular}" takes "Ventricular rate", but a caption given in the file stays.
    for (BandDef* b : bands)
        for (ElementDef& e : b->elements)
            if ((e.kind == ElementKind::Field || e.kind == ElementKind::Total) && e.caption == e.column
                && labels.contains(e.column.toLower()))
                e.caption = labels.value(e.column.toLower());
    // The new labels only add keys, since a column already in captions never became one. Adding
    // them to captions lets later readers of the section's captions see them too.
    s.captions.insert(labels);
}

// The order of reading matters. Parameters and tables come before the query, whose references are
// checked against them. Captions come before the bands, whose default captions use them. Groups
// come before the bands, whose total scopes name them. isMain false forbids page bands.
SectionDef readSection(const Node& n, const FontStyle& inheritedFont, ParseContext& ctx, bool isMain)
{
    SectionDef s;
    s.font = readFont(n, "font", inheritedFont);
    s.name = n.text("name");

    // Parameter names are unique regardless of case and must be identifiers; names holds them in
    // lower case for the query check below.
    QSet<QString> names;
    for (const Node& p : n.array("parameters")) {
        p.allow({"name", "type", "prompt", "words"});
        ParameterDef d;
        d.name = p.text("name", {}, true);
        if (!isIdentifier(d.name))
            p.fail(QStringLiteral("a parameter name is letters, digits and \"_\": \"%1\"").arg(d.name));
        if (names.contains(d.name.toLower()))
            p.fail(QStringLiteral("parameter \"%1\" is named twice").arg(d.name));
        names.insert(d.name.toLower());
        d.type = p.choice<ParameterType>("type", ParameterType::Text,
                                         {{"text", ParameterType::Text}, {"date", ParameterType::Date}, {"number", ParameterType::Number}});
        d.prompt = p.text("prompt", d.name);
        const Node words = p.object("words");
        // "words" maps a value's text to the words printed for it, and "#" keys are skipped. A
        // date or number parameter may hold only the "" entry: {"": "all"} passes, while {"1":
        // "one"} fails.
        for (auto it = words.raw().begin(); it != words.raw().end(); ++it) {
            if (it.key().startsWith(u'#'))
                continue;
            if (!it.value().isString())
                words.fail(QStringLiteral("the words of \"%1\" must be a text").arg(it.key()));
            d.words.insert(it.key(), it.value().toString());
        }
        if (d.type != ParameterType::Text && (d.words.size() > 1 || (!d.words.isEmpty() && !d.words.contains(QString()))))
            p.fail(QStringLiteral("parameter \"%1\": only a text parameter has words for its values; "
                                  "a date or a number has words only for no value (\"\")")
                       .arg(d.name));
        s.parameters.push_back(d);
    }

    // Aliases are unique regardless of case. A location needs two or three dotted identifiers.
    // logOn.database defaults to the location's first part, so "billing.tbBillCharges" gives
    // "billing".
    QSet<QString> aliases;
    for (const Node& t : n.array("tables")) {
        t.allow({"alias", "location", "pinned", "logOn"});
        TableDef d;
        d.alias = t.text("alias", {}, true);
        if (!isIdentifier(d.alias))
            t.fail(QStringLiteral("a table alias is letters, digits and \"_\": \"%1\"").arg(d.alias));
        if (aliases.contains(d.alias.toLower()))
            t.fail(QStringLiteral("table alias \"%1\" is used twice").arg(d.alias));
        aliases.insert(d.alias.toLower());
        d.location = t.text("location", {}, true);
        if (!isQualifiedLocation(d.location))
            t.fail(QStringLiteral("location \"%1\" must name the database and the table (\"billing.tbBillCharges\")").arg(d.location));
        d.pinned = t.flag("pinned", false);
        const Node l = t.object("logOn");
        l.allow({"server", "database", "user"});
        d.logOn.server = l.text("server");
        d.logOn.database = l.text("database", d.location.section(u'.', 0, 0));
        d.logOn.user = l.text("user");
        s.tables.push_back(d);
    }

    // Caption keys are stored lower-cased for case-insensitive lookup, and "#" keys are skipped. A
    // heading must be non-blank text, and a "password" key is refused here as in allow().
    const Node captions = n.object("captions");
    for (auto it = captions.raw().begin(); it != captions.raw().end(); ++it) {
        if (it.key().startsWith(u'#'))
            continue;
        if (it.key().compare(QLatin1String("password"), Qt::CaseInsensitive) == 0)
            captions.fail(QStringLiteral("a report file holds no password; reports run over the program's own connection"));
        if (!it.value().isString() || it.value().toString().trimmed().isEmpty())
            captions.fail(QStringLiteral("the heading of \"%1\" must be a text").arg(it.key()));
        s.captions.insert(it.key().toLower(), it.value().toString());
    }
    // From here readElement's default captions come from this section; the outer pointer is put
    // back before returning, so a subreport read later sees nothing of the main section's
    // captions.
    const QMap<QString, QString>* outer = ctx.captions;
    ctx.captions = &s.captions;

    // The query may be empty. Each {Alias} and {?Name} in it must be declared in this same
    // section; the comparison is in lower case, so {billing} matches the alias "Billing".
    s.query = n.text("query");
    std::vector<QueryPiece> pieces;
    try {
        pieces = splitQuery(s.query);
    } catch (const ReportError& e) {
        n.fail(QStringLiteral("query: %1").arg(e.message()));
    }
    for (const QueryPiece& p : pieces) {
        if (p.kind == QueryPiece::Table && !aliases.contains(p.text.toLower()))
            n.fail(QStringLiteral("query: {%1} is not a table alias of this report").arg(p.text));
        if (p.kind == QueryPiece::Parameter && !names.contains(p.text.toLower()))
            n.fail(QStringLiteral("query: {?%1} is not a parameter of this report").arg(p.text));
    }

    // A group needs a key, and its name defaults to that key. Names are unique regardless of case,
    // because total scopes refer to them. Group bands take the section's font.
    QSet<QString> groupNames;
    for (const Node& g : n.array("groups")) {
        g.allow({"name", "key", "by", "order", "newPage", "repeatHeader", "header", "footer"});
        GroupDef d;
        d.key = g.text("key", {}, true);
        d.name = g.text("name", d.key);
        if (groupNames.contains(d.name.toLower()))
            g.fail(QStringLiteral("group \"%1\" is named twice").arg(d.name));
        groupNames.insert(d.name.toLower());
        d.by = g.choice<GroupBy>("by", GroupBy::Value,
                                 {{"value", GroupBy::Value}, {"day", GroupBy::Day}, {"month", GroupBy::Month}, {"year", GroupBy::Year}});
        d.order = g.choice<GroupOrder>("order", GroupOrder::Ascending,
                                       {{"ascending", GroupOrder::Ascending}, {"descending", GroupOrder::Descending}, {"query", GroupOrder::Query}});
        d.newPage = g.flag("newPage", false);
        d.repeatHeader = g.flag("repeatHeader", false);
        d.header = readBand(g, "header", s.font, ctx);
        d.footer = readBand(g, "footer", s.font, ctx);
        s.groups.push_back(std::move(d));
    }

    // Only these five band keys are allowed, and any of them may be absent.
    const Node bands = n.object("bands");
    bands.allow({"pageHeader", "reportHeader", "detail", "reportFooter", "pageFooter"});
    s.pageHeader = readBand(bands, "pageHeader", s.font, ctx);
    s.reportHeader = readBand(bands, "reportHeader", s.font, ctx);
    s.detail = readBand(bands, "detail", s.font, ctx);
    s.reportFooter = readBand(bands, "reportFooter", s.font, ctx);
    s.pageFooter = readBand(bands, "pageFooter", s.font, ctx);

    // Totals scoped to a group must name one of this section's groups.
    auto checkScopes = [&](const BandDef& b, const QString& where) {
        for (const ElementDef& e : b.elements) {
            if (e.kind != ElementKind::Total || e.scope.isEmpty())
                continue;
            // The scope is compared in lower case, so "Report", "PAGE" and any group's name in any
            // case are accepted.
            const QString sc = e.scope.toLower();
            if (sc != QLatin1String("report") && sc != QLatin1String("page") && !groupNames.contains(sc))
                n.fail(QStringLiteral("%1: total scope \"%2\" is neither \"report\", \"page\" nor a group").arg(where, e.scope));
        }
    };
    checkScopes(s.pageHeader, QStringLiteral("pageHeader"));
    checkScopes(s.reportHeader, QStringLiteral("reportHeader"));
    checkScopes(s.detail, QStringLiteral("detail"));
    checkScopes(s.reportFooter, QStringLiteral("reportFooter"));
    checkScopes(s.pageFooter, QStringLiteral("pageFooter"));
    for (const GroupDef& g : s.groups) {
        checkScopes(g.header, g.name + QStringLiteral(".header"));
        checkScopes(g.footer, g.name + QStringLiteral(".footer"));
    }
    // This check comes after the bands are read, so a malformed page band fails on its own fault
    // first.
    if (!isMain && (s.pageHeader.present || s.pageFooter.present))
        n.fail(QStringLiteral("a subreport has no page header or footer; its parent's print on every page"));
    // Runs once every band is read, so labels from any band can head columns in any other.
    headColumnsByTheirLabels(s);
    ctx.captions = outer;
    return s;
}

PageSetup readPage(const Node& root)
{
    PageSetup p;
    if (!root.has("page"))
        return p;
    const Node n = root.object("page");
    n.allow({"size", "width", "height", "orientation", "margins"});
    const QString size = n.text("size", n.has("width") ? QStringLiteral("Custom") : QStringLiteral("Letter"));
    QSizeF portrait;
    if (size.compare(QLatin1String("Custom"), Qt::CaseInsensitive) == 0) {
        portrait = QSizeF(n.number("width", 0, true), n.number("height", 0, true));
        if (portrait.width() < 50 || portrait.height() < 50 || portrait.width() > 2000 || portrait.height() > 2000)
            n.fail(QStringLiteral("a custom page is 50 to 2000 mm each way"));
    } else {
        bool found = false;
        QStringList names;
        for (const NamedSize& s : kSizes) {
            names << QString::fromLatin1(s.name);
            if (size.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0) {
                portrait = QSizeF(s.width, s.height);
                p.sizeName = QString::fromLatin1(s.name);
                found = true;
            }
        }
        if (!found)
            n.fail(QStringLiteral("unknown page size \"%1\" (%2 or Custom with width and height)").arg(size, names.join(QStringLiteral(", "))));
    }
    // The stored name is always spelt "Custom", however the file wrote it.
    if (size.compare(QLatin1String("Custom"), Qt::CaseInsensitive) == 0)
        p.sizeName = QStringLiteral("Custom");
    // The orientation swaps the portrait size, so margins are checked against the page as turned.
    p.landscape = n.choice<bool>("orientation", false, {{"portrait", false}, {"landscape", true}});
    p.size = p.landscape ? portrait.transposed() : portrait;
    const Node m = n.object("margins");
    m.allow({"left", "top", "right", "bottom"});
    p.margins = QMarginsF(m.number("left", 12.7), m.number("top", 12.7), m.number("right", 12.7), m.number("bottom", 12.7));
    if (p.margins.left() < 0 || p.margins.top() < 0 || p.margins.right() < 0 || p.margins.bottom() < 0
        || p.margins.left() + p.margins.right() >= p.size.width() - 10
        || p.margins.top() + p.margins.bottom() >= p.size.height() - 10)
        n.fail(QStringLiteral("the margins leave no room on the page"));
    return p;
}

// Counts bytes of the raw text, not characters, so after non-ASCII text the column is a byte
// count; both numbers start at 1.
QString lineColumn(const QByteArray& text, int offset)
{
    int line = 1;
    int column = 1;
    for (int i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

} // namespace

// True as soon as any element of the band is a subreport; an empty band gives false.
bool BandDef::hasSubreport() const
{
    for (const ElementDef& e : elements)
        if (e.kind == ElementKind::Subreport)
            return true;
    return false;
}

// An ASCII letter or "_" followed by letters, digits and "_"; the empty string fails.
bool isIdentifier(const QString& s)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(s).hasMatch();
}

// Two or three dotted parts, each an identifier: "billing.tbBillCharges" passes, while "billing"
// or "billing..x" fail.
bool isQualifiedLocation(const QString& location)
{
    const QStringList parts = location.split(u'.');
    if (parts.size() < 2 || parts.size() > 3)
        return false;
    for (const QString& p : parts)
        if (!isIdentifier(p))
            return false;
    return true;
}

// Single quotes toggle a quoted state in which braces are plain SQL; a doubled quote toggles
// twice, so the state comes out right. "WHERE a = '{x}' AND d >= {?From-1}" gives an Sql piece,
// then a Parameter "From" with day offset -1.
std::vector<QueryPiece> splitQuery(const QString& sql)
{
    std::vector<QueryPiece> out;
    QString current;
    bool inQuote = false;
    auto flush = [&] {
        if (!current.isEmpty())
            out.push_back({QueryPiece::Sql, current, 0});
        current.clear();
    };
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == u'\'') {
            inQuote = !inQuote;
            current += c;
            continue;
        }
        if (inQuote || c != u'{') {
            if (!inQuote && c == u'}')
                throw ReportError(QStringLiteral("a \"}\" without its \"{\""));
            current += c;
            continue;
        }
        // A reference runs to the next "}", and its inside is trimmed. One starting with "?" is a
        // parameter; anything else must be a table alias.
        const int end = int(sql.indexOf(u'}', i + 1));
        if (end < 0)
            throw ReportError(QStringLiteral("a \"{\" without its \"}\""));
        const QString ref = sql.mid(i + 1, end - i - 1).trimmed();
        flush();
        if (ref.startsWith(u'?')) {
            // The pattern allows spaces around the sign, so "{?From + 7}" gives "From" with offset
            // 7; an offset without a sign fails.
            static const QRegularExpression re(QStringLiteral("^\\?\\s*([A-Za-z_][A-Za-z0-9_]*)\\s*(?:([+-])\\s*(\\d+))?$"));
            const auto m = re.match(ref);
            if (!m.hasMatch())
                throw ReportError(QStringLiteral("{%1} is not a parameter reference ({?Name} or {?Name+1})").arg(ref));
            QueryPiece p{QueryPiece::Parameter, m.captured(1), 0};
            if (!m.captured(2).isEmpty())
                p.dayOffset = (m.captured(2) == QLatin1String("-") ? -1 : 1) * m.captured(3).toInt();
            out.push_back(p);
        } else {
            if (!isIdentifier(ref))
                throw ReportError(QStringLiteral("{%1} is not a table alias").arg(ref));
            out.push_back({QueryPiece::Table, ref, 0});
        }
        // Jumping to the "}" and letting the loop step past it resumes scanning just after the
        // reference.
        i = end;
    }
    if (inQuote)
        throw ReportError(QStringLiteral("a quoted text is not closed"));
    flush();
    return out;
}

// "{{" and "}}" print a single brace. Inside a reference, the text after the first ":" is the
// format, kept untrimmed, and the name before it is trimmed. The special names match
// case-sensitively, so "{pagenumber}" is a column. "Date: {PrintDate:x}" gives a literal "Date: "
// and a PrintDate piece whose format is "x".
std::vector<TextPiece> splitTextTemplate(const QString& text)
{
    std::vector<TextPiece> out;
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty())
            out.push_back({TextPiece::Literal, literal, {}});
        literal.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The doubled-brace test comes before the lone "}" test, so "}}" is text and never an
        // error.
        if (c == u'{' && i + 1 < text.size() && text[i + 1] == u'{') {
            literal += u'{';
            ++i;
            continue;
        }
        if (c == u'}' && i + 1 < text.size() && text[i + 1] == u'}') {
            literal += u'}';
            ++i;
            continue;
        }
        if (c == u'}')
            throw ReportError(QStringLiteral("text \"%1\": a \"}\" without its \"{\" (write \"}}\" for the sign itself)").arg(text));
        if (c != u'{') {
            literal += c;
            continue;
        }
        const int end = int(text.indexOf(u'}', i + 1));
        if (end < 0)
            throw ReportError(QStringLiteral("text \"%1\": a \"{\" without its \"}\" (write \"{{\" for the sign itself)").arg(text));
        const QString ref = text.mid(i + 1, end - i - 1);
        flush();
        const int colon = int(ref.indexOf(u':'));
        QString name = (colon < 0 ? ref : ref.left(colon)).trimmed();
        const QString format = colon < 0 ? QString() : ref.mid(colon + 1);
        TextPiece p;
        p.format = format;
        if (name.startsWith(u'?')) {
            p.kind = TextPiece::Parameter;
            name = name.mid(1).trimmed();
        } else if (name == QLatin1String("PageNumber")) {
            p.kind = TextPiece::PageNumber;
        } else if (name == QLatin1String("PageCount")) {
            p.kind = TextPiece::PageCount;
        } else if (name == QLatin1String("PrintDate")) {
            p.kind = TextPiece::PrintDate;
        } else if (name == QLatin1String("RecordNumber")) {
            p.kind = TextPiece::RecordNumber;
        } else {
            p.kind = TextPiece::Column;
        }
        // Checked after a leading "?" is removed, so "{?}" and "{ }" both fail.
        if (name.isEmpty())
            throw ReportError(QStringLiteral("text \"%1\": an empty {}").arg(text));
        p.text = name;
        out.push_back(p);
        i = end;
    }
    flush();
    return out;
}

// Parse errors give the line and column of the fault. The title defaults to the file name without
// its last extension ("ward.report.json" gives "ward.report"), and the main section's name is
// always set that way too.
std::shared_ptr<const ReportDefinition> parseReportDefinition(const QByteArray& json, const QString& sourceName,
                                                              const QString& folder)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError)
        throw ReportError(QStringLiteral("%1: not a readable report file (%2: %3)")
                              .arg(sourceName, lineColumn(json, err.offset), err.errorString()));
    if (!doc.isObject())
        throw ReportError(QStringLiteral("%1: not a readable report file (the content is not one JSON object)").arg(sourceName));

    auto def = std::make_shared<ReportDefinition>();
    ParseContext ctx{sourceName, folder, def.get()};
    const Node root(doc.object(), {}, sourceName);
    root.allow({"format", "title", "fileName", "noData", "page", "font", "parameters", "tables", "query", "groups", "bands",
                "subreports", "captions"});
    const QString format = root.text("format");
    if (format != QLatin1String(kFormat))
        root.fail(QStringLiteral("\"format\" is \"%1\"; this program reads \"%2\"").arg(format, QLatin1String(kFormat)));
    def->title = root.text("title", QFileInfo(sourceName).completeBaseName());
    try {
        def->fileName = splitTextTemplate(root.text("fileName"));
    } catch (const ReportError& e) {
        root.fail(QStringLiteral("fileName: %1").arg(e.message()));
    }
    def->page = readPage(root);
    def->main = readSection(root, FontStyle(), ctx, true);
    def->main.name = QFileInfo(sourceName).completeBaseName();
    // A non-blank "noData" becomes one italic, centred line across the body. Its width is the page
    // width less both margins (Letter portrait with default margins: 215.9 - 25.4 = 190.5 mm), and
    // the band is 2 mm taller than the line's bottom.
    if (const QString noData = root.text("noData"); !noData.trimmed().isEmpty()) {
        // One line across the body, where the lines would have stood.
        ElementDef line;
        line.kind = ElementKind::Text;
        line.text = noData;
        try {
            line.pieces = splitTextTemplate(noData);
        } catch (const ReportError& e) {
            root.fail(QStringLiteral("noData: %1").arg(e.message()));
        }
        line.font = def->main.font;
        line.font.italic = true;
        line.align = Align::Center;
        const qreal width = def->page.size.width() - def->page.margins.left() - def->page.margins.right();
        line.rect = QRectF(0, 2, width, defaultHeight(line.font));
        def->noData.present = true;
        def->noData.height = line.rect.bottom() + 2;
        def->noData.elements.push_back(std::move(line));
    }

    // Subreports start from the main section's font. Each needs a name, unique regardless of case,
    // and its title is read here because readSection does not read one.
    QSet<QString> subNames;
    for (const Node& s : root.array("subreports")) {
        s.allow({"name", "title", "font", "parameters", "tables", "query", "groups", "bands", "captions"});
        SectionDef sub = readSection(s, def->main.font, ctx, false);
        sub.title = s.text("title");
        if (sub.name.isEmpty())
            s.fail(QStringLiteral("a subreport needs \"name\""));
        if (subNames.contains(sub.name.toLower()))
            s.fail(QStringLiteral("subreport \"%1\" is named twice").arg(sub.name));
        subNames.insert(sub.name.toLower());
        def->subreports.push_back(std::move(sub));
    }

    // Every subreport element names a subreport of the file, and every link
    // names one of its parameters.
    auto checkBand = [&](const BandDef& b, const QString& where) {
        // The target is found case-insensitively among all subreports, and each link key must
        // match one of its parameters in any case. These checks throw directly with the band's
        // path, since no Node is at hand here.
        for (const ElementDef& e : b.elements) {
            if (e.kind != ElementKind::Subreport)
                continue;
            const SectionDef* target = nullptr;
            for (const SectionDef& s : def->subreports)
                if (s.name.compare(e.subreport, Qt::CaseInsensitive) == 0)
                    target = &s;
            if (!target)
                throw ReportError(QStringLiteral("%1: %2: no subreport named \"%3\"").arg(sourceName, where, e.subreport));
            for (auto it = e.links.begin(); it != e.links.end(); ++it) {
                bool found = false;
                for (const ParameterDef& p : target->parameters)
                    found = found || p.name.compare(it.key(), Qt::CaseInsensitive) == 0;
                if (!found)
                    throw ReportError(QStringLiteral("%1: %2: subreport \"%3\" has no parameter \"%4\"").arg(sourceName, where, e.subreport, it.key()));
            }
        }
    };
    // The main section may hold subreports in any band except the page header and footer; a
    // subreport may hold none. Paths for a subreport's bands carry its name as a prefix, such as
    // "Sub.detail".
    auto checkSection = [&](const SectionDef& s, const QString& prefix, bool allowSubreports) {
        std::vector<std::pair<const BandDef*, QString>> bands = {
            {&s.pageHeader, QStringLiteral("pageHeader")}, {&s.reportHeader, QStringLiteral("reportHeader")},
            {&s.detail, QStringLiteral("detail")}, {&s.reportFooter, QStringLiteral("reportFooter")},
            {&s.pageFooter, QStringLiteral("pageFooter")}};
        for (const GroupDef& g : s.groups) {
            bands.push_back({&g.header, g.name + QStringLiteral(".header")});
            bands.push_back({&g.footer, g.name + QStringLiteral(".footer")});
        }
        for (const auto& [band, where] : bands) {
            if (!allowSubreports && band->hasSubreport())
                throw ReportError(QStringLiteral("%1: %2%3: a subreport cannot hold another subreport").arg(sourceName, prefix, where));
            if ((band == &s.pageHeader || band == &s.pageFooter) && band->hasSubreport())
                throw ReportError(QStringLiteral("%1: %2%3: a subreport cannot sit in a page header or footer").arg(sourceName, prefix, where));
            checkBand(*band, prefix + where);
        }
    };
    checkSection(def->main, QString(), true);
    for (const SectionDef& s : def->subreports)
        checkSection(s, s.name + u'.', false);
    return def;
}

} // namespace platform::report
