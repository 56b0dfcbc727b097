/*
 * Holds the three yes/no account checks for opening a patient from the list. Two of them query the
 * database by the trimmed IdNum, and the third only compares two values already shown on the list
 * row.
 */
#include "app/PatientListChecks.h"
#include "his/db/Connection.h"

namespace app {

bool IsPersonalAccount(his::db::Connection& conn, const QString& idNum)
{
    // Only the first row returned is checked.
    const auto rs = conn.query(
        QStringLiteral("SELECT AccountNum, HospNum, Varnesk FROM patient_data.tbOutPatient WHERE IdNum = ?"),
        {idNum.trimmed()});
    if (rs.isEmpty())
        return false;
    for (const char* column : {"AccountNum", "HospNum", "Varnesk"})
        if (rs.isNull(0, QString::fromLatin1(column)))
            return false;
    // Both numbers are trimmed before they are compared, and Varnesk must equal 0 exactly.
    return rs.text(0, QStringLiteral("AccountNum")).trimmed() == rs.text(0, QStringLiteral("HospNum")).trimmed()
           && rs.integer(0, QStringLiteral("Varnesk")) == 0;
}

bool IsClearedForPT(his::db::Connection& conn, const QString& idNum)
{
    // Ties on noticedate are broken by the highest NoticeID. No notice at all, or a clearance date
    // that is blank or only spaces, counts as not cleared.
    const auto rs = conn.query(QStringLiteral("SELECT PTClearDate FROM station.tbNurseDischargeNotice WHERE IdNum = ? "
                                              "ORDER BY noticedate DESC, NoticeID DESC LIMIT 1"),
                               {idNum.trimmed()});
    return !rs.isEmpty() && !rs.text(0, QStringLiteral("PTClearDate")).trimmed().isEmpty();
}

bool IsAccountClosed(const QString& status, const QString& billingDate)
{
    // Any status other than exactly "OKAY" after trimming closes the account, so "okay" in lower
    // case does too.
    return status.trimmed() != QLatin1String("OKAY") || !billingDate.trimmed().isEmpty();
}

} // namespace app
