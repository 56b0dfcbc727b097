#pragma once
// Numbers that must never repeat are taken by one statement inside the
// transaction of the save that uses them: the row stays locked until that
// save commits, and a failed save gives its number back.
#include "his/db/Connection.h"

namespace his::db {

enum class CounterMode {
    Next,      // the row holds the next number to give
    LastGiven  // the row holds the last number given
};

// Takes one number. Must run inside Connection::transaction; a missing
// counter row is an error, never "the previous number".
long long TakeCounter(Connection& conn, const QString& table, const QString& column, const QString& keyColumn,
                      const QVariant& keyValue, CounterMode mode);

// The surrogate-key series of a schema's tbCounter (LOGIN, AUDIT, CHARGE …).
long long TakeSeries(Connection& conn, const QString& schema, const QString& series);

} // namespace his::db
