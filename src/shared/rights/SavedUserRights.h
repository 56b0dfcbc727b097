#pragma once
// What a user may do is stored per employee as numbered rights (RightsID).
// A window that has governed controls first disables them all, then enables
// each one whose right the user holds. The rights are read afresh at each
// load from the working table tbPT_DumpUserRights. When its rows already are
// the saved rights (the usual case) that is one read; otherwise they are
// deleted, refilled from the saved rights and selected, in one transaction,
// so two sessions of one employee never read each other's half-written rows.
#include "his/db/Connection.h"
#include "shared/rights/RightCodes.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace shared {

// The rights of dump rows, in row order: RightsID as text, an empty or Null
// one skipped, the rest trimmed. A repeated right comes as often as stored.
QStringList RightsFromDumpRows(const platform::RowSet& rows);

// The rights of the employee's rows of tbPT_DumpUserRights (the employee
// code is trimmed), refilled first from the saved rights when they differ.
QStringList LoadSavedUserRights(his::db::Connection& conn, const QString& employeeCode);

// One row of a window's rights table: the right that enables a control.
struct GovernedControl {
    Right right;
    QString control;
};

// Apply_UserRights: the main window's menus and toolbar button 2, in the
// order they are disabled.
const std::vector<GovernedControl>& MainWindowRights();
// Load_UserRights: the patient list's links Label7(0) to Label7(4) and the
// charging right blnAllowCharging.
const std::vector<GovernedControl>& PatientListRights();

// Every control of a table, each once, in the table's order.
QStringList GovernedControls(const std::vector<GovernedControl>& table);
// The controls that these rights enable, each once, in the table's order.
// A code that names no right of the table enables nothing ("07" is not 7).
QStringList ControlsEnabledBy(const std::vector<GovernedControl>& table, const QStringList& rights);

} // namespace shared
