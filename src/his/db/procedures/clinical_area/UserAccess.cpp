/*
 * Checks a user's enciphered access code against the stored salted hash, and answers with the
 * user's names only when the code verifies, the user is active and the user belongs to the
 * configured department. The typed ID is resolved to the stored one first. One query then reads
 * the hash, the status and the department membership together. The answer always carries the four
 * columns and is left empty on any refusal.
 */
#include "his/db/procedures/clinical_area/UserAccess.h"
#include "his/db/PasswordHash.h"
#include "his/db/procedures/clinical_area/AccessCodeCipher.h"
#include "his/db/procedures/password/UserIds.h"

namespace his::db::clinical_area {

RowSet spPT_CheckUserAccess(Connection& conn, const QString& UserID, const QString& AccessCode)
{
    const AccessCodeCipher& cipher = InstalledAccessCodeCipher();
    RowSet answer(QStringList{QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("MiddleName"),
                              QStringLiteral("EmployeeID")});

    const QString employee = password::StoredUserId(conn, UserID);
    // An unresolved ID skips the query, and the empty RowSet still goes through the same
    // verification below. The department code comes from row 1 of tbHospitalInfo, or
    // kRehabilitationPasswordDept when that row is missing or its code is Null.
    const RowSet rs = employee.isEmpty() ? RowSet() : conn.query(
        QStringLiteral(
            "SELECT m.Lastname, m.Firstname, m.Middlename, m.AccessCodeHash, m.Status, "
            "(SELECT COUNT(*) FROM password.tbPasswordDept d WHERE d.employeeid = m.employeeid AND d.DeptCode = "
            "COALESCE((SELECT h.PasswordDeptCode FROM clinical_area.tbHospitalInfo h WHERE h.RowNo = 1), ?)) "
            "AS InDept "
            "FROM password.tbpasswordmain m WHERE m.employeeid = ?"),
        {kRehabilitationPasswordDept, employee});

    const std::optional<QString> plain = DecipherAccessCode(cipher, AccessCode.trimmed());
    // Every refusal spends one verification, so its time tells nothing.
    const bool found = !rs.isEmpty() && plain && !rs.isNull(0, QStringLiteral("AccessCodeHash"));
    // found needs a row, a deciphered code and a non-Null hash; otherwise nullopt and an empty
    // code are passed, so the call still runs.
    const bool verified = VerifyStoredSecret(
        found ? std::optional(rs.text(0, QStringLiteral("AccessCodeHash"))) : std::nullopt, plain.value_or(QString()));

    // Short-circuiting keeps an empty rs from being read here, because verified is already false.
    // A status of "A " counts as active after trimming. InDept 0 means no tbPasswordDept row for
    // the department code.
    if (!verified || rs.text(0, QStringLiteral("Status")).trimmed() != QLatin1String("A")
        || rs.integer(0, QStringLiteral("InDept")) == 0)
        return answer;
    // EmployeeID is the stored ID from StoredUserId, not the UserID as typed.
    answer.appendRow({rs.value(0, QStringLiteral("Lastname")), rs.value(0, QStringLiteral("Firstname")),
                      rs.value(0, QStringLiteral("Middlename")), employee});
    return answer;
}

} // namespace his::db::clinical_area
