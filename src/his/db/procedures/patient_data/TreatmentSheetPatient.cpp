/*
 * Builds a treatment-sheet header from one query that looks the number up both as an admission and
 * as an out-patient visit, and joins each to the patient's master row.
 */
#include "his/db/procedures/patient_data/TreatmentSheetPatient.h"
#include "his/db/procedures/patient_data/ChartLoad.h"

#include <QStringList>

namespace his::db::patient_data {

std::optional<SheetPatient> TreatmentSheetPatient(Connection& conn, const QString& idNum)
{
    const QString id = idNum.trimmed();
    if (id.isEmpty())
        return std::nullopt;
    const QString select = QStringLiteral(
        "SELECT a.HospNum, a.IdNum, b.FirstName, b.MiddleName, b.LastName, b.BirthDate, b.Sex, %1 AS Kind "
        "FROM %2 a JOIN patient_data.tbmaster b ON b.HospNum = a.HospNum WHERE a.IdNum = ?");
    // Kind 1 marks the admission branch and Kind 2 the visit branch. Ordering by Kind puts an
    // admission first, so when both tables hold the number, row 0 is the admission.
    const RowSet rows = conn.query(select.arg(QStringLiteral("1"), QStringLiteral("patient_data.tbPatient"))
                                       + QStringLiteral(" UNION ALL ")
                                       + select.arg(QStringLiteral("2"), QStringLiteral("patient_data.tbOutPatient"))
                                       + QStringLiteral(" ORDER BY Kind"),
                                   {id, id});
    if (rows.isEmpty())
        return std::nullopt;
    SheetPatient p;
    p.HospNum = rows.text(0, QStringLiteral("HospNum"));
    p.IdNum = rows.text(0, QStringLiteral("IdNum"));
    QStringList parts;
    for (const char* column : {"FirstName", "MiddleName", "LastName"}) {
        // Blank name parts are skipped, so no double spaces appear: "Ana", "", "Cruz" gives "ANA
        // CRUZ".
        const QString part = rows.text(0, QString::fromLatin1(column)).trimmed();
        if (!part.isEmpty())
            parts << part;
    }
    p.PatientName = parts.join(u' ').toUpper();
    p.BirthDate = rows.date(0, QStringLiteral("BirthDate"));
    p.Sex = rows.text(0, QStringLiteral("Sex"));
    ChartPatient aged;
    aged.BirthDate = p.BirthDate;
    // The age is counted on the server's date, not the workstation's.
    p.Age = aged.AgeOn(conn.serverNow().date());
    return p;
}

} // namespace his::db::patient_data
