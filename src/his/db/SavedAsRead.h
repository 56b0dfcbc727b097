#pragma once
// A save that replaces a patient's record in place (the PT diagnosis, the
// precautions, a rehab note, a form's or a treatment sheet's ticks) replaces
// it only as its window read it. Inside its transaction the save reads the
// record again under the write lock (FOR UPDATE on PostgreSQL; an SQLite save
// holds the lock from its BEGIN) with the reader the window read it with, and
// compares the two as the program reads them. A record that another
// workstation, or another of the hospital's programs, changed, made or
// removed since the window read it stops the save with ChangedElsewhere: the
// transaction stores nothing, and the window asks its user
// (shared/saves/SaveAgainstRead). The tables carry no version column: the
// hospital's other programs write them knowing of none, and a comparison of
// what was read sees their changes as well.
#include "his/db/Connection.h"

namespace his::db {

// How a message names a record, as a sentence begins ("The PT diagnosis of
// 100003", "The precautions of 100003"), and whether the name is plural:
// every sentence about the record agrees with it ("was changed", "were
// changed").
struct RecordName {
    QString text;
    bool plural = false;
    // "was" or "were", as the name takes it.
    QString was() const { return plural ? QStringLiteral("were") : QStringLiteral("was"); }
    // "it" or "they".
    QString it() const { return plural ? QStringLiteral("they") : QStringLiteral("it"); }
    bool operator==(const RecordName&) const = default;
};

class ChangedElsewhere : public DbError {
public:
    explicit ChangedElsewhere(const RecordName& record);
    const RecordName& record() const { return m_record; }

private:
    RecordName m_record;
};

// How a reader of such a record reads it: as a window shows it, or inside a
// save, locking the row it reads until the save ends.
enum class Reading { ForWindow, ForSave };
// What ends a reader's SELECT of one table: " FOR UPDATE" inside a save on
// PostgreSQL, nothing otherwise.
QString LockFor(const Connection& conn, Reading how);

// Throws ChangedElsewhere unless the record as stored now (read ForSave) is
// the record as the window read it. A record not stored is an empty optional
// on both sides.
template <class Record>
void RequireAsRead(const Record& storedNow, const Record& asRead, const RecordName& record)
{
    if (!(storedNow == asRead))
        throw ChangedElsewhere(record);
}

// Inserts the row of a record that the window read as not stored; when
// another save made it meanwhile (its key is taken now), inserts nothing and
// throws ChangedElsewhere.
void InsertAsNew(Connection& conn, const QString& table, const QStringList& keyColumns, const QStringList& columns,
                 const QVariantList& values, const RecordName& record);

// Stores a record's row over the one the save read (`stored`: the row is
// stored now): updates the row of the key columns, or makes it as new
// (InsertAsNew). `columns` and `values`: every column the save writes, the
// key columns among them, in one order.
void StoreRowAsRead(Connection& conn, const QString& table, const QStringList& keyColumns, const QStringList& columns,
                    const QVariantList& values, bool stored, const RecordName& record);

} // namespace his::db
