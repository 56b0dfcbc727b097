/*
 * Reads an employee's rights as a list of code strings and maps them onto the controls each right
 * enables. LoadSavedUserRights takes the one-read path through DumpIfCurrent when no transaction
 * is open; otherwise it rebuilds the dump rows under a row lock. The control tables pair rights
 * with control names that windows look up. GovernedControls and ControlsEnabledBy keep each name
 * once, at its first appearance.
 */
#include "shared/rights/SavedUserRights.h"
#include "his/db/procedures/clinical_area/Rights.h"
#include "shared/rights/RightCodes.h"

namespace shared {

QStringList RightsFromDumpRows(const platform::RowSet& rows)
{
    QStringList rights;
    const int col = rows.column(QStringLiteral("RightsID"));
    // A row set without a RightsID column gives an empty list rather than an error.
    if (col < 0)
        return rights;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString text = rows.text(r, col);
        // Empty text is skipped before trimming, and text of blanks only is skipped after it.
        if (text.isEmpty())
            continue;
        const QString trimmed = text.trimmed();
        if (!trimmed.isEmpty())
            rights << trimmed;
    }
    return rights;
}

QStringList LoadSavedUserRights(his::db::Connection& conn, const QString& employeeCode)
{
    const QString code = employeeCode.trimmed();
    // The usual case: the dump already holds the saved rights, and reading
    // them is one read that writes nothing.
    if (!conn.inTransaction())
        if (const auto current = his::db::clinical_area::DumpIfCurrent(conn, code))
            return *current;
    // Inside a transaction the caller already holds, the shortcut is skipped and the rebuild below
    // always runs; the lambda's list is what transaction returns.
    return conn.transaction([&] {
        // The saved-rights row is the employee's lock: a second session of
        // the same employee waits here until this one has read its rows.
        conn.query(QStringLiteral("SELECT EmployeeID FROM clinical_area.tbPT_UserRights WHERE EmployeeID = ?")
                       + conn.dialect().forUpdate(),
                   {code});
        // Clearing the employee's dump rows first leaves the select below to read only what
        // spPT_GetSavedUserRights writes.
        conn.exec(QStringLiteral("DELETE FROM clinical_area.tbPT_DumpUserRights WHERE EmployeeID = ?"), {code});
        his::db::clinical_area::spPT_GetSavedUserRights(conn, code);
        // ORDER BY RightsID fixes the order of the returned codes.
        return RightsFromDumpRows(conn.query(
            QStringLiteral("SELECT * FROM clinical_area.tbPT_DumpUserRights WHERE EmployeeID = ? ORDER BY RightsID"),
            {code}));
    });
}

const std::vector<GovernedControl>& MainWindowRights()
{
    // The function-local static builds the table once, on the first call.
    static const std::vector<GovernedControl> table = {
        {Right::AssessmentEntry, QStringLiteral("mnuAssessmentEntry")},
        {Right::AssessmentStatus, QStringLiteral("mnuAssessmentStatus")},
        {Right::RehabNotes, QStringLiteral("mnuRehabNotes")},
        {Right::Notes, QStringLiteral("Toolbar1.Buttons(2)")},
        {Right::Results, QStringLiteral("mnuResult")},
        {Right::Reports, QStringLiteral("mnuReport")},
        {Right::Modalities, QStringLiteral("mnuModalities")},
        {Right::SoftGoods, QStringLiteral("mnuSoftGoods")},
        {Right::BuildInterpretation, QStringLiteral("mnuInterpretation")},
    };
    return table;
}

const std::vector<GovernedControl>& PatientListRights()
{
    static const std::vector<GovernedControl> table = {
        {Right::Results, QStringLiteral("Label7(0)")},
        {Right::Results, QStringLiteral("Label7(1)")},
        {Right::Notes, QStringLiteral("Label7(2)")},
        {Right::Charging, QStringLiteral("Label7(3)")},
        {Right::RehabNotes, QStringLiteral("Label7(4)")},
        {Right::Charging, QStringLiteral("blnAllowCharging")},
    };
    return table;
}

QStringList GovernedControls(const std::vector<GovernedControl>& table)
{
    QStringList out;
    for (const GovernedControl& g : table)
        if (!out.contains(g.control))
            out << g.control;
    return out;
}

QStringList ControlsEnabledBy(const std::vector<GovernedControl>& table, const QStringList& rights)
{
    QStringList out;
    for (const GovernedControl& g : table) {
        // A control already enabled by an earlier row is skipped, so rows that share a control
        // never list it twice.
        if (out.contains(g.control))
            continue;
        if (HoldsRight(rights, g.right))
            out << g.control;
    }
    return out;
}

} // namespace shared
