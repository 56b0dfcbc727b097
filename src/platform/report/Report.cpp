/*
 * Turns a parsed report definition into a report that callers fill in and query. A top-level
 * Report shares the parsed definition with the subreports it builds, and each one keeps a pointer
 * to its own section. Callers set parameter values, table locations and text objects. fetch() then
 * splits the section's query, replaces table names and parameters with SQL names and '?'
 * placeholders, and runs it on the nearest query runner found up the parent chain. Bad input and
 * query failures surface as ReportError.
 */
#include "platform/report/Report.h"
#include "platform/report/ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform::report {

namespace {

// Date and date-time values are taken as they are. A string is trimmed and tried as month-first,
// then ISO, then RowSet's own reading; the first valid date wins, so "03/04/2024" is 4 March. *ok
// is false only when all of them fail.
QDate parseDate(const QVariant& v, bool* ok)
{
    *ok = true;
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QString s = v.toString().trimmed();
    for (const char* fmt : {"MM/dd/yyyy", "M/d/yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(s, QString::fromLatin1(fmt));
        if (d.isValid())
            return d;
    }
    const QDateTime dt = platform::RowSet::toDateTime(s);
    if (dt.isValid())
        return dt.date();
    *ok = false;
    return {};
}

// Whitespace-only strings count as blank, so "  " typed into a number or date prompt reads as no
// value rather than an error.
bool isBlank(const QVariant& v)
{
    return !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

} // namespace

QVariant ParameterField::typedValue() const
{
    // A blank value still gives a typed null, so a bound '?' keeps the parameter's kind. Text
    // keeps a whitespace-only value as typed and falls back to a null string only when nothing
    // valid was set.
    if (!m_value || isBlank(*m_value)) {
        switch (m_def.type) {
        case ParameterType::Date:
            return QVariant(QMetaType(QMetaType::QDate));
        case ParameterType::Number:
            return QVariant(QMetaType(QMetaType::QString));
        case ParameterType::Text:
            return m_value && m_value->isValid() && !m_value->isNull() ? QVariant(m_value->toString()) : QVariant(QMetaType(QMetaType::QString));
        }
    }
    const QVariant& v = *m_value;
    switch (m_def.type) {
    case ParameterType::Date: {
        bool ok = false;
        const QDate d = parseDate(v, &ok);
        if (!ok || !d.isValid())
            throw ReportError(QStringLiteral("parameter %1: \"%2\" is not a date").arg(m_def.name, v.toString()));
        return d;
    }
    case ParameterType::Number: {
        // The number goes on as Exact's string form rather than a double, so its digits reach the
        // query unrounded.
        const auto e = Exact::fromVariant(v);
        if (!e)
            throw ReportError(QStringLiteral("parameter %1: \"%2\" is not a number").arg(m_def.name, v.toString()));
        return e->toString();
    }
    case ParameterType::Text:
        break;
    }
    return v.toString();
}

void ReportTable::setLocation(const QString& location)
{
    if (!isQualifiedLocation(location))
        throw ReportError(QStringLiteral("table %1: \"%2\" is not a database and table name").arg(m_def.alias, location));
    m_def.location = location;
}

bool ReportTable::repoint(const QString& database)
{
    if (m_def.pinned)
        return false;
    if (!isIdentifier(database))
        throw ReportError(QStringLiteral("table %1: \"%2\" is not a database name").arg(m_def.alias, database));
    // Only the part before the first dot is replaced. For example, "sales.dbo.orders" repointed to
    // "archive" becomes "archive.dbo.orders", and true is returned. Pinned tables keep their
    // location and report false.
    const int dot = int(m_def.location.indexOf(u'.'));
    const QString next = database + m_def.location.mid(dot);
    const bool changed = next != m_def.location;
    m_def.location = next;
    return changed;
}

void ReportTable::setLogOnInfo(const QString& server, const QString& database, const QString& user)
{
    m_def.logOn = LogOnInfo{server, database, user};
}

QString ReportTable::sqlName() const
{
    // Any middle part is dropped: "db.dbo.orders" gives "db.orders", and "db.orders" stays as it
    // is.
    const QStringList parts = m_def.location.split(u'.');
    // database.owner.table reads database.table: a schema has no owners.
    return parts.first() + u'.' + parts.last();
}

Report::Report(std::shared_ptr<const ReportDefinition> def, const SectionDef* section, Report* parent)
    : m_definition(std::move(def)), m_section(section), m_parent(parent)
{
    // Fields and tables are copied from this section, so each subreport has its own values. Only a
    // report without a parent builds subreports, each with this report as parent, so subreports
    // never nest.
    for (const ParameterDef& p : m_section->parameters)
        m_parameters.emplace_back(p);
    for (const TableDef& t : m_section->tables)
        m_tables.emplace_back(t);
    if (!parent) {
        for (const SectionDef& s : m_definition->subreports)
            m_subreports.push_back(std::unique_ptr<Report>(new Report(m_definition, &s, this)));
    }
}

Report::~Report() = default;

std::unique_ptr<Report> Report::open(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw ReportError(QStringLiteral("The report file \"%1\" does not exist.").arg(QDir::toNativeSeparators(path)));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("The report file \"%1\" cannot be read: %2").arg(QDir::toNativeSeparators(path), f.errorString()));
    const QByteArray text = f.readAll();
    // The file name and absolute folder go to the parser. m_path is set only here, so a report
    // made by fromText has no path.
    auto def = parseReportDefinition(text, info.fileName(), info.absolutePath());
    auto report = std::unique_ptr<Report>(new Report(def, &def->main, nullptr));
    report->m_path = info.absoluteFilePath();
    return report;
}

std::unique_ptr<Report> Report::fromText(const QByteArray& json, const QString& name, const QString& folder)
{
    auto def = parseReportDefinition(json, name, folder);
    return std::unique_ptr<Report>(new Report(def, &def->main, nullptr));
}

ParameterField* Report::parameterField(const QString& name)
{
    for (ParameterField& p : m_parameters)
        if (p.name().compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

void Report::setParameterValues(const QVariantList& values)
{
    // Values are matched to parameters by position. Extra values are ignored, and parameters past
    // the last value are left as they were.
    const qsizetype last = values.size() - 1;
    if (last < 0)
        return;
    qsizetype i = 0;
    for (ParameterField& field : m_parameters) {
        if (i > last)
            break;
        field.addCurrentValue(values[i]);
        ++i;
    }
}

ReportTable* Report::table(const QString& alias)
{
    for (ReportTable& t : m_tables)
        if (t.alias().compare(alias, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QStringList Report::subreportNames() const
{
    QStringList out;
    for (const auto& s : m_subreports)
        out << s->name();
    return out;
}

Report& Report::openSubreport(const QString& name)
{
    for (const auto& s : m_subreports)
        if (s->name().compare(name, Qt::CaseInsensitive) == 0)
            return *s;
    throw ReportError(QStringLiteral("The report \"%1\" has no subreport named \"%2\".").arg(this->name(), name));
}

bool Report::setTextObject(const QString& name, const QString& text)
{
    auto has = [&](const BandDef& b) {
        for (const ElementDef& e : b.elements)
            if (e.kind == ElementKind::Text && e.name.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    const SectionDef& s = *m_section;
    // Only this section's text elements are searched, by name without regard to case. The text is
    // stored under the lowercased name, which is also how textObject() looks it up, and nothing is
    // stored when no element matches.
    bool found = has(s.pageHeader) || has(s.reportHeader) || has(s.detail) || has(s.reportFooter) || has(s.pageFooter);
    for (const GroupDef& g : s.groups)
        found = found || has(g.header) || has(g.footer);
    if (found)
        m_textObjects[name.toLower()] = text;
    return found;
}

std::optional<QString> Report::textObject(const QString& name) const
{
    const auto it = m_textObjects.find(name.toLower());
    if (it == m_textObjects.end())
        return std::nullopt;
    return it->second;
}

bool Report::hasQueryRunner() const
{
    return bool(m_runner) || (m_parent && m_parent->hasQueryRunner());
}

Report::BoundQuery Report::boundQuery(const std::map<QString, QVariant>& overrides) const
{
    BoundQuery q;
    // Pieces are added in query order, so the nth '?' in sql matches params[n].
    for (const QueryPiece& p : splitQuery(m_section->query)) {
        switch (p.kind) {
        case QueryPiece::Sql:
            q.sql += p.text;
            break;
        case QueryPiece::Table: {
            const ReportTable* t = const_cast<Report*>(this)->table(p.text);
            q.sql += t->sqlName();
            break;
        }
        case QueryPiece::Parameter: {
            const ParameterField* f = const_cast<Report*>(this)->parameterField(p.text);
            QVariant v;
            // Override keys must be lowercase. An override is typed through a temporary field with
            // the same name, type and prompt, so it is parsed and checked exactly like a prompted
            // value.
            const auto o = overrides.find(f->name().toLower());
            if (o != overrides.end()) {
                ParameterField linked(ParameterDef{f->name(), f->type(), f->prompt()});
                linked.addCurrentValue(o->second);
                v = linked.typedValue();
            } else {
                v = f->typedValue();
            }
            // dayOffset moves only valid dates; for example, a period end of 31 Jan with an offset
            // of 1 binds 1 Feb. Null dates and other types pass unchanged.
            if (p.dayOffset != 0 && v.typeId() == QMetaType::QDate && v.toDate().isValid())
                v = v.toDate().addDays(p.dayOffset);
            q.sql += u'?';
            q.params << v;
            break;
        }
        }
    }
    return q;
}

const QueryRunner& Report::queryRunner() const
{
    // With no runner anywhere up the chain, a shared empty runner is returned instead of an error;
    // use hasQueryRunner() to tell the two cases apart.
    static const QueryRunner none;
    const Report* owner = this;
    while (owner && !owner->m_runner)
        owner = owner->m_parent;
    return owner ? owner->m_runner : none;
}

platform::RowSet Report::fetch(const std::map<QString, QVariant>& overrides) const
{
    // A section without a query returns an empty row set before any runner is looked for, so it
    // needs no connection.
    if (m_section->query.trimmed().isEmpty())
        return {};
    const Report* owner = this;
    while (owner && !owner->m_runner)
        owner = owner->m_parent;
    if (!owner)
        throw ReportError(QStringLiteral("The report \"%1\" has no connection to read from.").arg(name()));
    const BoundQuery q = boundQuery(overrides);
    try {
        return owner->m_runner(q.sql, q.params);
    } catch (const ReportError&) {
        throw;
    } catch (const std::exception& e) {
        throw QueryFailed(name(), e);
    }
}

} // namespace platform::report
