/*
 * Keeps an employee's program rights in two forms: the bar-separated text of tbPT_UserRights and
 * one row per code in tbPT_DumpUserRights. SavedRightCodes parses that text for every reader, so
 * the dump and the direct check see the same codes. spPT_GetSavedUserRights first asks
 * DumpIfCurrent whether the dump already matches, and otherwise rebuilds the dump after locking
 * the saved row.
 */
#include "his/db/procedures/clinical_area/Rights.h"

#include <algorithm>

namespace his::db::clinical_area {

const QStringList& ProgramRights()
{
    // Position i holds right code i+1, so inserting or reordering an entry shifts the code every
    // saved text refers to.
    static const QStringList rights{
        QStringLiteral("Assessment Entry"),
        QStringLiteral("Assessment Status"),
        QStringLiteral("Post Charges"),
        QStringLiteral("Rehab. Notes / Progress Report"),
        QStringLiteral("Patient Census"),
        QStringLiteral("Notes / Clinical Summary"),
        QStringLiteral("Result Entry"),
        QStringLiteral("Reports"),
        QStringLiteral("Reprint Charge Slip"),
        QStringLiteral("List of Charges Entered"),
        QStringLiteral("Build Interpretation / Cancel Billed Charges"),
        QStringLiteral("PT/OT Modalities"),
        QStringLiteral("Soft Goods"),
    };
    return rights;
}

QString SavedRightsText(const QStringList& codes)
{
    QString text;
    // Each code is written after a bar, so codes 1 and 3 give "|1|3"; parsing skips the empty
    // piece before the first bar.
    for (const QString& code : codes)
        text += u'|' + code;
    return text;
}

QStringList SavedRightCodes(const QString& employeeRights)
{
    QStringList codes;
    // Splitting "|1| 3|1" gives "", "1", " 3" and "1"; trimming and then skipping the empty piece
    // and the repeat leaves the codes 1 and 3.
    for (const QString& part : employeeRights.split(u'|')) {
        const QString right = part.trimmed();
        // A right code has one or two characters (the catalogue stops at 99).
        if (right.isEmpty() || right.size() > 2 || codes.contains(right))
            continue;
        codes << right;
    }
    return codes;
}

QStringList SavedRightsOf(Connection& conn, const QString& employeeID)
{
    const RowSet rows = conn.query(
        QStringLiteral("SELECT EmployeeRights FROM clinical_area.tbPT_UserRights WHERE EmployeeID = ?"), {employeeID.trimmed()});
    // A missing row reads as no rights, the same as a saved empty text.
    return rows.isEmpty() ? QStringList() : SavedRightCodes(rows.text(0, 0));
}

std::optional<QStringList> DumpIfCurrent(Connection& conn, const QString& employeeID)
{
    const QString code = employeeID.trimmed();
    // One statement, so the saved rights and the dump are read at one moment.
    const RowSet rows = conn.query(
        QStringLiteral("SELECT 'S' AS Kind, EmployeeRights AS Value FROM clinical_area.tbPT_UserRights WHERE EmployeeID = ? "
                       "UNION ALL SELECT 'D', RightsID FROM clinical_area.tbPT_DumpUserRights WHERE EmployeeID = ?"),
        {code, code});
    QStringList saved;
    QStringList dump;
    for (int r = 0; r < rows.rowCount(); ++r) {
        // An "S" row is parsed as a rights text; every other row is one dump code, kept as stored.
        if (rows.text(r, 0) == QLatin1String("S"))
            saved = SavedRightCodes(rows.text(r, 1));
        else
            dump << rows.text(r, 1);
    }
    // Sorting makes order irrelevant, but a repeated dump code still makes the lists differ,
    // because the saved codes are already deduplicated.
    std::sort(saved.begin(), saved.end());
    std::sort(dump.begin(), dump.end());
    if (saved != dump)
        return std::nullopt;
    return dump;
}

RowSet spPT_GetSavedUserRights(Connection& conn, const QString& employeeID)
{
    const QString code = employeeID.trimmed();
    // Outside a caller's transaction a dump that already matches is left as
    // it is: reading rights then writes nothing.
    if (!conn.inTransaction() && DumpIfCurrent(conn, code))
        return {};
    conn.transaction([&] {
        // Locking the saved row before the delete makes two rebuilds for one employee run one
        // after the other.
        const RowSet saved = conn.query(
            QStringLiteral("SELECT EmployeeRights FROM clinical_area.tbPT_UserRights WHERE EmployeeID = ?")
                + conn.dialect().forUpdate(),
            {code});
        conn.exec(QStringLiteral("DELETE FROM clinical_area.tbPT_DumpUserRights WHERE EmployeeID = ?"), {code});
        // The old rows are already deleted at this point, so an employee with nothing saved is
        // left with no dump rows.
        if (saved.isEmpty())
            return;
        auto insert = conn.prepare(
            QStringLiteral("INSERT INTO clinical_area.tbPT_DumpUserRights (EmployeeID, RightsID) VALUES (?, ?)"));
        for (const QString& right : SavedRightCodes(saved.text(0, QStringLiteral("EmployeeRights"))))
            insert.exec({code, right});
    });
    return {};
}

} // namespace his::db::clinical_area
