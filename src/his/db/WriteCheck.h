#pragma once
// The check every statement passes before it runs, the same on both engines:
// a text bound for a VARCHAR column is no longer than the column, a number
// bound for a NUMERIC column is within what the column holds, and any Money
// or Quantity bound anywhere is within its one range. A refusal is a DbError
// that names the field; nothing is cut or rounded to make it fit.
//
// The column of a value is read from the statement itself: the value lists
// of INSERT … VALUES and INSERT … SELECT, and the assignments of UPDATE … SET,
// where the value is "?" or a wrapper around it (COALESCE(?, …), UPPER(?),
// TRIM(?), CAST(? AS …)), or "col + ?" / "col - ?" for a number.
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace his::db {

// Throws DbError when a value does not fit.
void CheckWrite(const QString& sql, const QVariantList& params);

// "schema.table.column" of each parameter the check can place ("" where it
// cannot), in the order of the "?" marks.
QStringList WriteTargets(const QString& sql);

} // namespace his::db
