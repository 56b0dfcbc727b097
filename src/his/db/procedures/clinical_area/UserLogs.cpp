#include "his/db/procedures/clinical_area/UserLogs.h"
#include "his/db/procedures/ProcedureValues.h"
#include "his/db/procedures/password/UserIds.h"

namespace his::db::clinical_area {

ListStatement AuditRows(Connection& conn, const QDate& FromDate, const QDate& ToDate, const QString& DeptCode,
                        const QString& EmployeeID, AuditSort sort)
{
    if (!FromDate.isValid() || !ToDate.isValid())
        throw DbError(QStringLiteral("The audit trail is read between two dates."));
    const QString employee = NotNullText(password::UserIdToLookUp(conn, EmployeeID));
    ListStatement list;
    list.columns = QStringLiteral("TRANSDATE, EmployeeID, Remarks");
    list.from = QStringLiteral("FROM clinical_area.tbPT_AuditTrail");
    list.where = {QStringLiteral("DeptCode = ?"), QStringLiteral("TRANSDATE >= ?"), QStringLiteral("TRANSDATE < ?"),
                  QStringLiteral("(? = '' OR EmployeeID = ?)")};
    list.values = {DeptCode.trimmed(), FromDate, ToDate.addDays(1), employee, employee};
    const OrderKey date{QStringLiteral("TRANSDATE"), false}, row{QStringLiteral("AuditID"), false};
    if (sort.by == AuditSort::By::Remarks)
        // Rows of one remark keep the order of their dates.
        list.order = {{conn.dialect().byteOrder(QStringLiteral("Remarks")), sort.descending}, date, row};
    else
        list.order = {{date.expression, sort.descending}, {row.expression, sort.descending}};
    return list;
}

RowSet LoadUserLogs(Connection& conn, const QDate& FromDate, const QDate& ToDate, const QString& DeptCode,
                    const QString& EmployeeID)
{
    return ReadWhole(conn, AuditRows(conn, FromDate, ToDate, DeptCode, EmployeeID, {}));
}

namespace {

// The login records with their user's name, by the mode's choice.
ListStatement logins(Connection& conn, const QString& mode, const QString& key)
{
    ListStatement list;
    // Quoted names, so both engines give the columns as spelt here.
    list.columns =
        QStringLiteral("l.logsequence AS %1, l.EmployeeID AS %2, "
                       "CASE WHEN m.employeeid IS NULL THEN '' ELSE TRIM(COALESCE(m.Lastname, '') || ', ' || "
                       "COALESCE(m.Firstname, '') || ' ' || COALESCE(m.Middlename, '')) END AS %3, "
                       "l.LoginDate AS %4, l.LogOutDate AS %5, l.Remarks AS %6")
            .arg(Dialect::alias(QStringLiteral("LogKey")), Dialect::alias(QStringLiteral("EmployeeID")),
                 Dialect::alias(QStringLiteral("Name")), Dialect::alias(QStringLiteral("LoginDate")),
                 Dialect::alias(QStringLiteral("LogOutDate")), Dialect::alias(QStringLiteral("Remarks")));
    list.from = QStringLiteral("FROM clinical_area.tbPT_UserLogin l LEFT JOIN password.tbpasswordmain m "
                               "ON m.employeeid = l.EmployeeID");
    list.order = {{QStringLiteral("l.logsequence"), true}};
    if (mode == QLatin1String("1")) {
        list.where << QStringLiteral("l.EmployeeID = ?");
        list.values << password::UserIdToLookUp(conn, key);
    } else if (mode == QLatin1String("2")) {
        list.where << QStringLiteral("l.logsequence = ?");
        list.values << key.toLongLong();
    } else if (mode != QLatin1String("3")) {
        throw DbError(QStringLiteral("Unknown way of listing the login records: \"%1\".").arg(mode));
    }
    return list;
}

} // namespace

ListStatement UserLogins(Connection& conn, const QString& Mode, const QString& Key)
{
    const QString mode = Mode.trimmed();
    if (mode == QLatin1String("2"))
        throw DbError(QStringLiteral("One login record is not a list."));
    return logins(conn, mode, Key.trimmed());
}

RowSet sp_PT_Search_User(Connection& conn, const QString& Mode, const QString& Key, const QString& Unused)
{
    Q_UNUSED(Unused);
    const QString mode = Mode.trimmed();
    const QString key = Key.trimmed();
    if (mode == QLatin1String("2") && (!OnlyDigits(key) || key.size() > 18))
        return RowSet(QStringList{QStringLiteral("LogKey"), QStringLiteral("EmployeeID"), QStringLiteral("Name"),
                                  QStringLiteral("LoginDate"), QStringLiteral("LogOutDate"), QStringLiteral("Remarks")});
    return ReadWhole(conn, logins(conn, mode, key));
}

std::optional<long long> NewestLoginOf(Connection& conn, const QString& Mode, const QString& Key,
                                       const std::function<bool(const QString&)>& matches, long long before)
{
    // The employees who have logged in, each found once along the index of
    // the employee codes (a handful of users among millions of logins).
    QStringList employees;
    if (Mode.trimmed() == QLatin1String("1")) {
        employees << password::UserIdToLookUp(conn, Key.trimmed());
    } else {
        const RowSet codes = conn.query(QStringLiteral(
            "WITH RECURSIVE e(code) AS ("
            "SELECT MIN(EmployeeID) FROM clinical_area.tbPT_UserLogin "
            "UNION ALL SELECT (SELECT MIN(l.EmployeeID) FROM clinical_area.tbPT_UserLogin l WHERE l.EmployeeID > e.code) "
            "FROM e WHERE e.code IS NOT NULL) "
            "SELECT code FROM e WHERE code IS NOT NULL"));
        for (int r = 0; r < codes.rowCount(); ++r)
            employees << codes.text(r, 0);
    }
    std::optional<long long> newest;
    for (const QString& code : employees) {
        if (!matches(code))
            continue;
        const QVariant last = conn.scalar(
            QStringLiteral("SELECT MAX(logsequence) FROM clinical_area.tbPT_UserLogin WHERE EmployeeID = ? "
                           "AND logsequence < ?"),
            {code, before});
        if (!last.isNull() && (!newest || last.toLongLong() > *newest))
            newest = last.toLongLong();
    }
    return newest;
}

} // namespace his::db::clinical_area
