#include "shared/rights/SavedUserRights.h"
#include "his/db/procedures/clinical_area/Rights.h"

namespace shared {

QStringList RightsFromDumpRows(const platform::RowSet& rows)
{
    QStringList rights;
    const int col = rows.column(QStringLiteral("RightsID"));
    if (col < 0)
        return rights;
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QString text = rows.text(r, col);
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
    return conn.transaction([&] {
        // The saved-rights row is the employee's lock: a second session of
        // the same employee waits here until this one has read its rows.
        conn.query(QStringLiteral("SELECT EmployeeID FROM clinical_area.tbPT_UserRights WHERE EmployeeID = ?")
                       + conn.dialect().forUpdate(),
                   {code});
        conn.exec(QStringLiteral("DELETE FROM clinical_area.tbPT_DumpUserRights WHERE EmployeeID = ?"), {code});
        his::db::clinical_area::spPT_GetSavedUserRights(conn, code);
        return RightsFromDumpRows(conn.query(
            QStringLiteral("SELECT * FROM clinical_area.tbPT_DumpUserRights WHERE EmployeeID = ? ORDER BY RightsID"),
            {code}));
    });
}

const std::vector<GovernedControl>& MainWindowRights()
{
    static const std::vector<GovernedControl> table = {
        {1, QStringLiteral("mnuAssessmentEntry")},
        {2, QStringLiteral("mnuAssessmentStatus")},
        {4, QStringLiteral("mnuRehabNotes")},
        {6, QStringLiteral("Toolbar1.Buttons(2)")},
        {7, QStringLiteral("mnuResult")},
        {8, QStringLiteral("mnuReport")},
        {12, QStringLiteral("mnuModalities")},
        {13, QStringLiteral("mnuSoftGoods")},
        {11, QStringLiteral("mnuInterpretation")},
    };
    return table;
}

const std::vector<GovernedControl>& PatientListRights()
{
    static const std::vector<GovernedControl> table = {
        {7, QStringLiteral("Label7(0)")},
        {7, QStringLiteral("Label7(1)")},
        {6, QStringLiteral("Label7(2)")},
        {3, QStringLiteral("Label7(3)")},
        {4, QStringLiteral("Label7(4)")},
        {3, QStringLiteral("blnAllowCharging")},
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
        if (out.contains(g.control))
            continue;
        for (const QString& r : rights) {
            bool ok = false;
            const int id = r.trimmed().toInt(&ok);
            // "07" is not "7": a right is compared as the text of its number.
            if (ok && r.trimmed() == QString::number(id) && id == g.rightsID) {
                out << g.control;
                break;
            }
        }
    }
    return out;
}

} // namespace shared
