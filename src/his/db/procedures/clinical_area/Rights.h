#pragma once
// CLINICAL_AREA: the saved user rights of an employee as rows of the
// working table tbPT_DumpUserRights.
#include "his/db/Connection.h"

#include <QStringList>
#include <optional>

namespace his::db::clinical_area {

// The rights the program reads, by code: the first is right "1" ("Assessment
// Entry"), the last right "13" ("Soft Goods"). A new hospital's rights
// catalogue (tbPT_UserSettings) holds them under these codes.
const QStringList& ProgramRights();

// The saved rights text of the codes, in the order given, each after a bar:
// codes 1, 3 and 12 give "|1|3|12"; no code gives "".
QString SavedRightsText(const QStringList& codes);

// The right codes of a saved rights text ("|1|3|12"): each non-empty code of
// one or two characters, trimmed, a repeated one once, in the text's order.
QStringList SavedRightCodes(const QString& employeeRights);

// The employee's saved right codes, read from tbPT_UserRights itself in one
// statement that writes nothing (a save checks its right with it inside its
// own transaction); none when nothing is saved.
QStringList SavedRightsOf(Connection& conn, const QString& employeeID);

// The employee's dump rows (RightsID, sorted) when they already are exactly
// the saved rights; nullopt when the dump must be written again. One read.
std::optional<QStringList> DumpIfCurrent(Connection& conn, const QString& employeeID);

// Makes the employee's rows of tbPT_DumpUserRights the saved rights text of
// tbPT_UserRights: one row per code (SavedRightCodes), none when nothing is
// saved. When the rows already match, nothing is written. Otherwise they are
// rewritten in one transaction (or the caller's) that locks the employee's
// saved-rights row first, so two sessions of one employee refill the table
// one after the other. Gives no rows.
RowSet spPT_GetSavedUserRights(Connection& conn, const QString& employeeID);

} // namespace his::db::clinical_area
