/*
 * Reads the cells of a RowSet by index or by a column name that ignores case, and turns them into
 * text, date-times and integers. A read by index that is out of range, or past the end of a short
 * row, gives a shared null QVariant by reference instead of failing. A read by a name the set
 * lacks throws std::out_of_range. The typed getters go through the static toText and toDateTime,
 * so a caller holding only a QVariant reads it the same way they do.
 */
#include "platform/data/RowSet.h"

#include <stdexcept>

namespace platform {

namespace {
// A function-local static, so the reference that value() returns for a missing cell stays valid
// for the life of the program.
const QVariant& nullVariant()
{
    static const QVariant v;
    return v;
}
} // namespace

int RowSet::column(const QString& name) const
{
    // Names of another length are skipped before compare runs. Equal-length names match ignoring
    // case, so "ID" finds column "id", and of two names that differ only in case the first one
    // wins.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].size() == name.size() && m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const QVariant& RowSet::value(int row, int col) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        return nullVariant();
    const auto& r = m_rows[size_t(row)];
    // A row shorter than the column list reads null in the cells it lacks.
    return size_t(col) < r.size() ? r[size_t(col)] : nullVariant();
}

const QVariant& RowSet::value(int row, const QString& name) const
{
    const int col = column(name);
    if (col < 0)
        throw std::out_of_range(("no column " + name).toStdString());
    return value(row, col);
}

QString RowSet::toText(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    return v.toString();
}

QString RowSet::text(int row, int col) const { return toText(value(row, col)); }
QString RowSet::text(int row, const QString& name) const { return toText(value(row, name)); }
bool RowSet::isNull(int row, const QString& name) const { return value(row, name).isNull(); }

QDateTime RowSet::toDateTime(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    // Text is tried against each format in turn, and the first that gives a valid value wins.
    // "2024-01-05 10:30" fails the two second-bearing forms and matches "yyyy-MM-dd HH:mm".
    const QString s = v.toString().trimmed();
    for (const char* fmt : {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz",
                            "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime d = QDateTime::fromString(s, QString::fromLatin1(fmt));
        if (d.isValid())
            return d;
    }
    return QDateTime::fromString(s, Qt::ISODateWithMs);
}

QDateTime RowSet::dateTime(int row, const QString& name) const { return toDateTime(value(row, name)); }
QDate RowSet::date(int row, const QString& name) const { return toDateTime(value(row, name)).date(); }
long long RowSet::integer(int row, const QString& name) const { return value(row, name).toLongLong(); }

} // namespace platform
