/*
 * Builds an index of table columns from schema DDL and answers width, label and length questions
 * from it. fromDdl matches each CREATE TABLE and ALTER TABLE … ADD statement and splits a table
 * body into column definitions. Each definition becomes a Column typed by the start of its type,
 * filed under a lower-cased "schema.table.column" key. instance builds that index once from the
 * schema files, and ColumnWidth, FieldLabel and LengthRefusal read it.
 */
#include "his/db/ColumnCatalogue.h"
#include "his/db/Schema.h"

#include <QRegularExpression>
#include <optional>
#include <stdexcept>

namespace his::db {

using his::dbsetting::Engine;

namespace {

// Lower-casing makes every lookup case-insensitive: "Billing.TbBillCharges" and
// "billing.tbbillcharges" give one key.
QString key(const QString& table, const QString& column) { return (table + u'.' + column).toLower(); }

// Splits at the commas outside parentheses.
QStringList splitTopLevel(const QString& body)
{
    QStringList items;
    // Depth keeps the comma of "NUMERIC(12,2)" inside its item: "a NUMERIC(12,2), b DATE" gives
    // two items, and a blank piece after the last comma is dropped.
    int depth = 0;
    QString current;
    for (QChar c : body) {
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        if (c == u',' && depth == 0) {
            items << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty())
        items << current.trimmed();
    return items;
}

// "DoctorName VARCHAR(120) NOT NULL" -> the column, or nothing for a
// constraint line.
std::optional<Column> columnOf(const QString& table, const QString& definition)
{
    static const QRegularExpression head(QStringLiteral("^(\\w+)\\s+(.*)$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression varchar(QStringLiteral("^(?:VARCHAR|CHARACTER\\s+VARYING|CHAR|CHARACTER)\\s*\\(\\s*(\\d+)\\s*\\)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression numeric(QStringLiteral("^(?:NUMERIC|DECIMAL)\\s*\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*\\)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression date(QStringLiteral("^DATE\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression moment(QStringLiteral("^TIMESTAMP\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QStringList constraints{QStringLiteral("PRIMARY"), QStringLiteral("UNIQUE"), QStringLiteral("CHECK"),
                                         QStringLiteral("FOREIGN"), QStringLiteral("CONSTRAINT")};
    // The first word is the name and the rest is the type; a name with no type after it, or a
    // leading constraint keyword, yields nothing.
    const auto m = head.match(definition.trimmed());
    if (!m.hasMatch() || constraints.contains(m.captured(1).toUpper()))
        return std::nullopt;
    Column c;
    c.table = table;
    c.name = m.captured(1);
    const QString type = m.captured(2).trimmed();
    // Only the start of the type is matched, so "VARCHAR(120) NOT NULL" is Text of width 120.
    // "NUMERIC(12,2)" gives precision 12 and scale 2. INTEGER or TEXT stays Other.
    if (const auto v = varchar.match(type); v.hasMatch()) {
        c.kind = Column::Kind::Text;
        c.width = v.captured(1).toInt();
    } else if (const auto n = numeric.match(type); n.hasMatch()) {
        c.kind = Column::Kind::Numeric;
        c.precision = n.captured(1).toInt();
        c.scale = n.captured(2).toInt();
    } else if (date.match(type).hasMatch()) {
        c.kind = Column::Kind::Date;
    } else if (moment.match(type).hasMatch()) {
        c.kind = Column::Kind::Moment;
    }
    return c;
}

// Words of a column name: "DoctorName" -> "Doctor Name", "PTDiagnosisOthers"
// -> "PT Diagnosis Others"; a name in one case stays as it is.
QString words(const QString& name)
{
    QString out;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // In "PTDiagnosis" the D ends a run of capitals before a lower-case letter and gets the
        // space; the T does not.
        if (i > 0 && c.isUpper()) {
            const bool afterLower = name[i - 1].isLower() || name[i - 1].isDigit();
            const bool endsCapitals = name[i - 1].isUpper() && i + 1 < name.size() && name[i + 1].isLower();
            if (afterLower || endsCapitals)
                out += u' ';
        }
        out += c;
    }
    // The first letter is raised whatever the name, so "roomid" becomes "Roomid".
    if (!out.isEmpty())
        out[0] = out[0].toUpper();
    return out;
}

} // namespace

void ColumnCatalogue::add(Column c)
{
    const QString k = key(c.table, c.name);
    // A column met again replaces the earlier one in its old place, so columns() keeps the order
    // of first appearance.
    if (const auto it = m_index.constFind(k); it != m_index.constEnd()) {
        m_columns[size_t(*it)] = std::move(c);
        return;
    }
    m_index.insert(k, int(m_columns.size()));
    m_columns.push_back(std::move(c));
}

ColumnCatalogue ColumnCatalogue::fromDdl(const QStringList& ddlTexts)
{
    static const QRegularExpression createTable(
        QStringLiteral("^CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\w+\\.\\w+)\\s*\\((.*)\\)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression addColumn(
        QStringLiteral("^ALTER\\s+TABLE\\s+(\\w+\\.\\w+)\\s+ADD\\s+(?:COLUMN\\s+)?(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    ColumnCatalogue catalogue;
    for (const QString& text : ddlTexts) {
        for (const QString& statement : ddlStatements(text, Engine::PostgreSQL)) {
            // Only a schema-qualified table name matches; any other statement is passed over. The
            // body runs to the statement's final closing parenthesis.
            if (const auto m = createTable.match(statement); m.hasMatch()) {
                for (const QString& item : splitTopLevel(m.captured(2)))
                    if (auto c = columnOf(m.captured(1), item))
                        catalogue.add(std::move(*c));
            } else if (const auto a = addColumn.match(statement); a.hasMatch()) {
                if (auto c = columnOf(a.captured(1), a.captured(2)))
                    catalogue.add(std::move(*c));
            }
        }
    }
    return catalogue;
}

const ColumnCatalogue& ColumnCatalogue::instance()
{
    // A function-local static, built on the first call and never changed after, so pointers from
    // find hold for the whole run.
    static const ColumnCatalogue catalogue = [] {
        QStringList texts;
        for (const QString& file : schemaFiles())
            texts << readSchemaFile(file);
        return fromDdl(texts);
    }();
    return catalogue;
}

const Column* ColumnCatalogue::find(const QString& table, const QString& column) const
{
    const auto it = m_index.constFind(key(table, column));
    return it == m_index.constEnd() ? nullptr : &m_columns[size_t(*it)];
}

QStringList ColumnCatalogue::tables() const
{
    QStringList out;
    // A table spelled two ways in the DDL is listed once.
    for (const Column& c : m_columns)
        if (!out.contains(c.table.toLower()))
            out << c.table.toLower();
    out.sort();
    return out;
}

std::vector<Column> ColumnCatalogue::columns(const QString& table) const
{
    std::vector<Column> out;
    for (const Column& c : m_columns)
        if (c.table.compare(table, Qt::CaseInsensitive) == 0)
            out.push_back(c);
    return out;
}

int ColumnWidth(const QString& table, const QString& column)
{
    const Column* c = ColumnCatalogue::instance().find(table, column);
    // An unknown name throws instead of returning 0, which would read as a column without a width.
    if (!c)
        throw std::invalid_argument(("no column " + table + u'.' + column + QStringLiteral(" in the schema")).toStdString());
    // Numeric, Date, Moment and Other columns all give 0.
    return c->kind == Column::Kind::Text ? c->width : 0;
}

QString FieldLabel(const QString& table, const QString& column)
{
    // The names the windows give the fields a user types, where the column's
    // own name says something else.
    static const QHash<QString, QString> labels{
        {QStringLiteral("billing.tbbillcharges.description"), QStringLiteral("Particular")},
        {QStringLiteral("clinical_area.tbptlogbook.description"), QStringLiteral("Particular")},
        {QStringLiteral("billing.tbcashassessment.description"), QStringLiteral("Particular")},
        {QStringLiteral("billing.tbbillcharges.roomid"), QStringLiteral("Room")},
    };
    static const QHash<QString, QString> byColumn{
        {QStringLiteral("hospnum"), QStringLiteral("Hospital Number")},
        {QStringLiteral("idnum"), QStringLiteral("Admission Number")},
        {QStringLiteral("employeeid"), QStringLiteral("User ID")},
        {QStringLiteral("userid"), QStringLiteral("User ID")},
    };
    // A label for the exact table and column wins over one for the column name in any table, which
    // wins over split words. ("billing.tbbillcharges", "Description") gives "Particular", and
    // "HospNum" anywhere gives "Hospital Number".
    if (const auto it = labels.constFind(key(table, column)); it != labels.constEnd())
        return *it;
    if (const auto it = byColumn.constFind(column.toLower()); it != byColumn.constEnd())
        return *it;
    return words(column);
}

int TextLength(const QString& text)
{
    int n = 0;
    for (QChar c : text)
        if (!c.isLowSurrogate())
            ++n;
    return n;
}

QString LengthRefusal(const Column& column, const QString& text, const QString& field)
{
    if (column.kind != Column::Kind::Text)
        return {};
    const int length = TextLength(text);
    // At width 10, a 12-character text is refused with "12 characters, where the database holds at
    // most 10".
    if (length <= column.width)
        return {};
    return QStringLiteral("The text for \"%1\" is too long: %2 characters, where the database holds at most %3. "
                          "Shorten it and try again.")
        .arg(field.isEmpty() ? FieldLabel(column.table, column.name) : field)
        .arg(length)
        .arg(column.width);
}

} // namespace his::db
