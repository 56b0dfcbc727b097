#pragma once
// A materialised query result: column names and rows of values. The grid
// binds it and the report engine lays it out; neither knows where it came from.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QDate>
#include <QDateTime>
#include <vector>

namespace platform {

class RowSet {
public:
    RowSet() = default;
    explicit RowSet(QStringList columns) : m_columns(std::move(columns)) {}

    const QStringList& columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }

    // Column index by name, case-insensitive; -1 when absent.
    int column(const QString& name) const;

    const QVariant& value(int row, int col) const;
    const QVariant& value(int row, const QString& name) const;
    // Text of a cell: Null reads "", numbers as the database gave them.
    QString text(int row, int col) const;
    QString text(int row, const QString& name) const;
    bool isNull(int row, const QString& name) const;
    // Dates read alike from both engines (SQLite gives ISO text).
    QDateTime dateTime(int row, const QString& name) const;
    QDate date(int row, const QString& name) const;
    long long integer(int row, const QString& name) const;

    void appendRow(std::vector<QVariant> row) { m_rows.push_back(std::move(row)); }
    const std::vector<QVariant>& row(int r) const { return m_rows[size_t(r)]; }
    std::vector<std::vector<QVariant>>& rows() { return m_rows; }
    const std::vector<std::vector<QVariant>>& rows() const { return m_rows; }
    void reserve(size_t n) { m_rows.reserve(n); }

    static QDateTime toDateTime(const QVariant& v);
    static QString toText(const QVariant& v);

private:
    QStringList m_columns;
    std::vector<std::vector<QVariant>> m_rows;
};

} // namespace platform
