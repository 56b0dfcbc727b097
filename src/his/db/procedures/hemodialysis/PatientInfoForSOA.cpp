/*
 * Builds the one-row patient header of a hemodialysis statement of account. It reads the admission
 * or outpatient visit with the patient, address, company and room. It then formats the name, two
 * address lines, dates, times and room rate as text. Blank values become Null strings, so the
 * report receives Null rather than "".
 */
#include "his/db/procedures/hemodialysis/PatientInfoForSOA.h"

#include "his/db/Decimal.h"

#include <QLocale>

namespace his::db::hemodialysis {

namespace {

// This is a Null QVariant typed as QString, not an invalid QVariant, so the column still reads as
// text.
QVariant textOrNull(const QString& s) { return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s); }

// Joins the trimmed, non-empty values of row 0. Street "12 Rizal" with an empty Barangay gives "12
// Rizal"; with both set it gives "12 Rizal, Poblacion".
QString joined(const RowSet& rows, std::initializer_list<const char*> columns)
{
    QStringList parts;
    for (const char* c : columns) {
        const QString part = rows.text(0, QString::fromLatin1(c)).trimmed();
        if (!part.isEmpty())
            parts << part;
    }
    return parts.join(QStringLiteral(", "));
}

// The date and the time of a recorded moment, as the statement prints them.
std::pair<QVariant, QVariant> dateAndTime(const RowSet& rows, const QString& column)
{
    // An invalid or Null moment gives two Nulls. Otherwise 2026-03-05 14:07 gives "03/05/2026" and
    // "02:07 PM", with the English locale fixing the AM/PM text.
    const QDateTime at = rows.dateTime(0, column);
    if (!at.isValid())
        return {textOrNull({}), textOrNull({})};
    const QLocale english(QLocale::English);
    return {at.date().toString(QStringLiteral("MM/dd/yyyy")), english.toString(at.time(), QStringLiteral("hh:mm AP"))};
}

} // namespace

RowSet sp_Hemo_PatientInfoForSOA(Connection& conn, const QString& hospNum, const QString& idNum)
{
    // The fragment is shared by both halves of the union. It ends with a space so that the JOIN
    // that follows it stays separate.
    const QString patient = QStringLiteral(
        "m.LastName, m.FirstName, m.MiddleName, m.Street, m.Barangay, t.Town, t.Province, c.Company "
        "FROM patient_data.tbmaster m "
        "LEFT JOIN build_file.tbCoTown t ON t.TownID = m.TownID ");
    // Inpatient and outpatient rows are combined, and only the first row returned is used.
    // Outpatient rows carry RoomID "OPD" and a Null rate. Parameters bind in the order idNum,
    // hospNum, twice.
    const RowSet rows = conn.query(
        QStringLiteral("SELECT a.HospNum, a.AccountNum1 AS AccountNum, a.AdmDate, a.DcrDate, a.BillingDate, a.RoomID, "
                       "r.RoomRate, %1"
                       "JOIN patient_data.tbPatient a ON a.HospNum = m.HospNum "
                       "LEFT JOIN build_file.TbCoRoom r ON r.RoomID = a.RoomID "
                       "LEFT JOIN build_file.tbCoCompany c ON c.AccountNum = a.AccountNum1 "
                       "WHERE a.IdNum = ? AND a.HospNum = ? "
                       "UNION ALL "
                       "SELECT v.HospNum, v.AccountNum, v.AdmDate, v.DcrDate, v.BillingDate, 'OPD', NULL, %1"
                       "JOIN patient_data.tbOutPatient v ON v.HospNum = m.HospNum "
                       "LEFT JOIN build_file.tbCoCompany c ON c.AccountNum = v.AccountNum "
                       "WHERE v.IdNum = ? AND v.HospNum = ?")
            .arg(patient),
        {idNum.trimmed(), hospNum.trimmed(), idNum.trimmed(), hospNum.trimmed()});

    RowSet out(QStringList{QStringLiteral("AccountNum"), QStringLiteral("PatientName"), QStringLiteral("Address1"),
                           QStringLiteral("Address2"), QStringLiteral("Company"), QStringLiteral("HospNum"),
                           QStringLiteral("AdmDate"), QStringLiteral("DcrDate"), QStringLiteral("RoomID"),
                           QStringLiteral("RoomRate"), QStringLiteral("AdmTime"), QStringLiteral("DcrTime"),
                           QStringLiteral("BillDate"), QStringLiteral("billTime")});
    // With no admission or visit, the answer has the columns and no row.
    if (rows.isEmpty())
        return out;
    // The outer trim drops the trailing space of an empty middle name. With all three names empty,
    // ",  " trims to ",".
    const QString name = (rows.text(0, QStringLiteral("LastName")).trimmed() + QStringLiteral(", ")
                          + rows.text(0, QStringLiteral("FirstName")).trimmed() + u' '
                          + rows.text(0, QStringLiteral("MiddleName")).trimmed())
                             .trimmed();
    const auto admitted = dateAndTime(rows, QStringLiteral("AdmDate"));
    const auto discharged = dateAndTime(rows, QStringLiteral("DcrDate"));
    const auto billed = dateAndTime(rows, QStringLiteral("BillingDate"));
    // A Null rate, which every outpatient row has, stays Null. Any other rate is formatted through
    // Money.
    const QVariant rate = rows.isNull(0, QStringLiteral("RoomRate"))
                              ? textOrNull({})
                              : QVariant(Money::fromVariant(rows.value(0, QStringLiteral("RoomRate"))).toString());
    // Values follow out's column order. AccountNum, Company and the address lines become Null when
    // blank; the name, HospNum and RoomID stay as text.
    out.appendRow({textOrNull(rows.text(0, QStringLiteral("AccountNum"))), name,
                   textOrNull(joined(rows, {"Street", "Barangay"})), textOrNull(joined(rows, {"Town", "Province"})),
                   textOrNull(rows.text(0, QStringLiteral("Company"))), rows.text(0, QStringLiteral("HospNum")),
                   admitted.first, discharged.first, rows.text(0, QStringLiteral("RoomID")), rate, admitted.second,
                   discharged.second, billed.first, billed.second});
    return out;
}

} // namespace his::db::hemodialysis
