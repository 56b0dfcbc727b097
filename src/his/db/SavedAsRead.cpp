/*
 * Writes for saves that replace a record only as it was read: the refusal with its message, the
 * lock a reader's SELECT ends with, and the insert or update of the row.
 */
#include "his/db/SavedAsRead.h"

namespace his::db {

// With text "The PT diagnosis of 100003" and plural false, the message begins "The PT diagnosis of
// 100003 was changed at another workstation".
ChangedElsewhere::ChangedElsewhere(const RecordName& record)
    : DbError(record.text + u' ' + record.was()
              + QStringLiteral(" changed at another workstation after this window read it; nothing was saved.")),
      m_record(record)
{
}

QString LockFor(const Connection& conn, Reading how)
{
    return how == Reading::ForSave ? conn.dialect().forUpdate() : QString();
}

void InsertAsNew(Connection& conn, const QString& table, const QStringList& keyColumns, const QStringList& columns,
                 const QVariantList& values, const RecordName& record)
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    // One "?" per column; a key already taken makes DO NOTHING insert no row, so a count of 0
    // means another save made the record first.
    const int made = conn.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) ON CONFLICT (%4) DO NOTHING")
                                   .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")),
                                        keyColumns.join(QStringLiteral(", "))),
                               values);
    if (made == 0)
        throw ChangedElsewhere(record);
}

void StoreRowAsRead(Connection& conn, const QString& table, const QStringList& keyColumns, const QStringList& columns,
                    const QVariantList& values, bool stored, const RecordName& record)
{
    if (!stored) {
        InsertAsNew(conn, table, keyColumns, columns, values, record);
        return;
    }
    QStringList sets, keys;
    QVariantList setValues, keyValues;
    // Key columns (matched in any case) go to WHERE and the rest to SET, and values are sent SET
    // first, then key, in the order of the "?" marks: columns (PatientId, Text) with key PatientId
    // give "SET Text = ? WHERE PatientId = ?".
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (keyColumns.contains(columns[i], Qt::CaseInsensitive)) {
            keys << columns[i] + QStringLiteral(" = ?");
            keyValues << values.value(i);
        } else {
            sets << columns[i] + QStringLiteral(" = ?");
            setValues << values.value(i);
        }
    }
    conn.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                  .arg(table, sets.join(QStringLiteral(", ")), keys.join(QStringLiteral(" AND "))),
              setValues + keyValues);
}

} // namespace his::db
