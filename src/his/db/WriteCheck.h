#pragma once
// The check every statement passes before it runs, the same on both engines:
// a text bound for a VARCHAR column is no longer than the column, a number
// bound for a NUMERIC column is within what the column holds, and any Money
// or Quantity bound anywhere is within its one range, and every text bound
// in a statement that writes (INSERT, UPDATE) holds only characters a text
// box takes, and any other text bound (a search's, a file's name) only
// characters the database can keep. A refusal is a DbError that names the
// field; nothing is cut, rounded or left out to make it fit.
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

// The refusal of a text no box would hold, as a statement that writes has
// it, naming the field (none: "A text") and the first such character by its
// code and its place, or an empty text when every character is one a box
// takes (platform/text/TypableText.h).
// Refused:
//  - a NUL: PostgreSQL takes a text value as a C string and would end it
//    there (SQLite would keep it; the program keeps both engines alike);
//  - half of a surrogate pair standing alone: it has no UTF-8 form, and
//    either engine would keep another character in its place;
//  - any other control character but tab, line feed and carriage return, and
//    a noncharacter: the database would keep them, but no box shows them as
//    text, so a text that holds one came from no user's typing (a program
//    that set a box's text, a damaged paste) and is stopped here, whatever
//    route it took, before it is stored.
QString WholeTextRefusal(QStringView text, const QString& field);

// "schema.table.column" of each parameter the check can place ("" where it
// cannot), in the order of the "?" marks.
QStringList WriteTargets(const QString& sql);

} // namespace his::db
