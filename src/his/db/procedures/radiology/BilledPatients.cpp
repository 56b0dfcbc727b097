/*
 * Runs the billed-patient search as one query. Billed admissions and billed out-patient visits are
 * unioned and joined to the patient master, room and company files. The rows are filtered by
 * last-name prefix or exact number, then copied one by one into a fixed 19-column result, with the
 * birth date formatted and the age worked out.
 */
#include "his/db/procedures/radiology/BilledPatients.h"
#include "his/db/procedures/laboratory/Age.h"

#include <QDate>

namespace his::db::radiology {

RowSet spGlobal_BilledPatients(Connection& conn, const QString& search)
{
    // The columns are set before any check, so an empty search still returns the full heading with
    // no rows. Callers read the columns by position, so their order must not change.
    RowSet out(QStringList{QStringLiteral("Hosp. #"), QStringLiteral("Adm. #"), QStringLiteral("Last Name"),
                           QStringLiteral("First Name"), QStringLiteral("Middle Name"), QStringLiteral("Room #"),
                           QStringLiteral("Adm. Date"), QStringLiteral("Dcr. Date"), QStringLiteral("Billing Date"),
                           QStringLiteral("Status"), QStringLiteral("Sex"), QStringLiteral("Birth Date"),
                           QStringLiteral("Age"), QStringLiteral("AccountNum"), QStringLiteral("Patient Type"),
                           QStringLiteral("Station"), QStringLiteral("Room Class"), QStringLiteral("Company"),
                           QStringLiteral("Latecharges")});
    // The upper-cased text is matched against UPPER(m.LastName) and, still upper-cased, compared
    // for equality with HospNum and IdNum.
    const QString text = search.trimmed().toUpper();
    if (text.isEmpty())
        return out;
    const QString match = QStringLiteral("(") + Dialect::likePrefix(QStringLiteral("UPPER(m.LastName)"))
                          + QStringLiteral(" OR m.HospNum = ? OR a.IdNum = ?)");
    // Admissions bring their room and AccountNum1 and are tagged 'I'. Visits have a Null room, so
    // Station and Room Class come back empty, and are tagged 'O'. The inner join drops a row that
    // has no master record, while the left joins keep rows whose room or company is unknown. Only
    // the 500 newest billings are returned, ties ordered by number.
    const QString sql =
        QStringLiteral("SELECT m.HospNum, a.IdNum, m.LastName, m.FirstName, m.MiddleName, a.RoomID, a.AdmDate, "
                       "a.DcrDate, a.BillingDate, m.Sex, m.BirthDate, a.AccountNum, a.PatientType, r.StationID, "
                       "r.RoomClassID, c.Company, a.Latecharges FROM ("
                       "SELECT IdNum, HospNum, RoomID, AdmDate, DcrDate, BillingDate, AccountNum1 AS AccountNum, "
                       "'I' AS PatientType, Latecharges FROM patient_data.tbPatient WHERE BillingDate IS NOT NULL "
                       "UNION ALL SELECT IdNum, HospNum, NULL, AdmDate, DcrDate, BillingDate, AccountNum, 'O', "
                       "Latecharges FROM patient_data.tbOutPatient WHERE BillingDate IS NOT NULL) a "
                       "JOIN patient_data.tbmaster m ON m.HospNum = a.HospNum "
                       "LEFT JOIN build_file.TbCoRoom r ON r.RoomID = a.RoomID "
                       "LEFT JOIN build_file.tbCoCompany c ON c.AccountNum = a.AccountNum WHERE ")
        + match + QStringLiteral(" ORDER BY a.BillingDate DESC, a.IdNum LIMIT 500");
    // The parameters follow the SQL: the prefix pattern for likePrefix first, then the text twice
    // for the two equality tests.
    const RowSet rows = conn.query(sql, {Dialect::prefixPattern(text), text, text});
    // Ages are counted on the workstation's date.
    const QDate today = QDate::currentDate();
    for (int r = 0; r < rows.rowCount(); ++r) {
        const QDate birth = rows.value(r, QStringLiteral("BirthDate")).toDate();
        // Status is the literal "BILLED" because the query keeps only rows with a BillingDate. A
        // missing birth date gives an empty "Birth Date".
        out.appendRow({rows.text(r, QStringLiteral("HospNum")), rows.text(r, QStringLiteral("IdNum")),
                       rows.text(r, QStringLiteral("LastName")), rows.text(r, QStringLiteral("FirstName")),
                       rows.text(r, QStringLiteral("MiddleName")), rows.text(r, QStringLiteral("RoomID")),
                       rows.value(r, QStringLiteral("AdmDate")), rows.value(r, QStringLiteral("DcrDate")),
                       rows.value(r, QStringLiteral("BillingDate")), QStringLiteral("BILLED"),
                       rows.text(r, QStringLiteral("Sex")), birth.isValid() ? birth.toString(QStringLiteral("MM/dd/yyyy")) : QString(),
                       laboratory::AgeInYears(birth, today), rows.text(r, QStringLiteral("AccountNum")),
                       rows.text(r, QStringLiteral("PatientType")), rows.text(r, QStringLiteral("StationID")),
                       rows.text(r, QStringLiteral("RoomClassID")), rows.text(r, QStringLiteral("Company")),
                       rows.value(r, QStringLiteral("Latecharges"))});
    }
    return out;
}

} // namespace his::db::radiology
