#pragma once
// What each column of the hospital database holds, read once from the DDL
// files compiled into the program (the same files that make the schema), so
// the widths a text box or a write check uses cannot drift from the tables.
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace his::db {

struct Column {
    enum class Kind {
        Text,     // VARCHAR(width): at most `width` characters
        Numeric,  // NUMERIC(precision, scale)
        Date,     // DATE: a day
        Moment,   // TIMESTAMP: a day and a time of day, the hospital's wall clock
        Other     // TEXT, integers: nothing to check here
    };
    QString table;  // "schema.table" as the DDL spells it
    QString name;   // the column as the DDL spells it
    Kind kind = Kind::Other;
    int width = 0;
    int precision = 0;
    int scale = 0;
};

class ColumnCatalogue {
public:
    // The catalogue of this program's schema (built on first use).
    static const ColumnCatalogue& instance();
    // Builds a catalogue from DDL texts applied in order (CREATE TABLE,
    // ALTER TABLE … ADD COLUMN).
    static ColumnCatalogue fromDdl(const QStringList& ddlTexts);

    // The column, or nullptr; names are case-insensitive ("billing.tbbillcharges").
    const Column* find(const QString& table, const QString& column) const;
    // Every table, "schema.table" in lower case, sorted.
    QStringList tables() const;
    // The columns of one table in DDL order.
    std::vector<Column> columns(const QString& table) const;

private:
    void add(Column c);
    std::vector<Column> m_columns;
    QHash<QString, int> m_index;  // "schema.table.column" in lower case
};

// The width of a VARCHAR column in characters (0 for a column without a
// width, such as TEXT). A name the schema does not hold is a programming
// error: throws std::invalid_argument, so a mistyped name fails at once.
int ColumnWidth(const QString& table, const QString& column);

// The field's name in a message to the user ("Doctor Name", "Particular").
QString FieldLabel(const QString& table, const QString& column);

// A text's length as the database counts it (characters, not UTF-16 units).
int TextLength(const QString& text);

// The refusal for a text longer than its column, naming the field (or, given,
// what the user gave it as: "--name"), or an empty text when it fits.
QString LengthRefusal(const Column& column, const QString& text, const QString& field = {});

} // namespace his::db
