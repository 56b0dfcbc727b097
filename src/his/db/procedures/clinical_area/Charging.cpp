/*
 * Answers the charge-entry lookups with single queries: revenue codes by mode, an admission's room
 * class, whether the patient's account is an HMO, and whether an item was already charged today.
 * Only spGenerateChargeSlipFormat writes. In one transaction it reads the department's slip set-up
 * and advances its IPD or OPD counter, then formats the taken number.
 */
#include "his/db/procedures/clinical_area/Charging.h"
#include "his/db/Counter.h"

namespace his::db::clinical_area {

RowSet spPT_SearchRevenue(Connection& conn, const QString& mode, const QString& code)
{
    // The code is upper-cased for every mode. Mode "1" compares it with the upper-cased RevenueID,
    // while modes "2" and "0" use it as a prefix of RevenueID and Revenue.
    const QString typed = code.trimmed().toUpper();
    const QString m = mode.trimmed();
    if (m == QLatin1String("1"))
        return conn.query(QStringLiteral(
                              "SELECT RevenueID, Revenue, WithItems, SearchInventory, LocationID, InvCode "
                              "FROM build_file.tbCoRevenueCode WHERE PTactive = 'Y' AND UPPER(RevenueID) = ?"),
                          {typed});
    const QString matches = QStringLiteral("FROM build_file.tbCoRevenueCode WHERE PTactive = 'Y' AND (")
                            + Dialect::likePrefix(QStringLiteral("RevenueID")) + QStringLiteral(" OR ")
                            + Dialect::likePrefix(QStringLiteral("Revenue")) + u')';
    // One pattern for each likePrefix placeholder, in the order they appear in matches.
    const QVariantList params{Dialect::prefixPattern(typed), Dialect::prefixPattern(typed)};
    if (m == QLatin1String("2"))
        return conn.query(QStringLiteral("SELECT COUNT(*) AS recCount ") + matches, params);
    if (m == QLatin1String("0"))
        return conn.query(QStringLiteral("SELECT Revenue, RevenueID ") + matches + QStringLiteral(" ORDER BY RevenueID"),
                          params);
    // Any mode other than "0", "1" or "2" reaches here, including a blank one.
    throw DbError(QStringLiteral("spPT_SearchRevenue: unknown mode \"%1\".").arg(mode));
}

RowSet PT_GetRoomClass(Connection& conn, const QString& idNum)
{
    // The LEFT JOIN keeps an admission whose RoomID has no room, with a Null RoomClassID. A number
    // not in tbPatient gives no row.
    return conn.query(QStringLiteral("SELECT r.RoomClassID FROM patient_data.tbPatient p "
                                     "LEFT JOIN build_file.TbCoRoom r ON r.RoomID = p.RoomID WHERE p.IdNum = ?"),
                      {idNum.trimmed()});
}

QString fn_IsHMO(Connection& conn, const QString& idNum)
{
    const QString id = idNum.trimmed();
    // The UNION ALL collects an admission's AccountNum1 and a visit's AccountNum under the same
    // IdNum. One HMO company among them is enough for "Y".
    const QVariant hmo = conn.scalar(
        QStringLiteral("SELECT COUNT(*) FROM build_file.tbCoCompany c WHERE c.IsHMO = 'Y' AND c.AccountNum IN ("
                       "SELECT AccountNum1 FROM patient_data.tbPatient WHERE IdNum = ? "
                       "UNION ALL SELECT AccountNum FROM patient_data.tbOutPatient WHERE IdNum = ?)"),
        {id, id});
    return hmo.toLongLong() > 0 ? QStringLiteral("Y") : QStringLiteral("N");
}

RowSet sp_PT_SearchDailyCharges(Connection& conn, const QString& hospNum, const QString& itemId)
{
    const Dialect& d = conn.dialect();
    // Takes only today's "D" lines of the item for the hospital number, skipping any line that
    // some reversal names in ReversalOf. The ordering and LIMIT 1 keep a single line, the one the
    // remark is built from.
    const RowSet charges = conn.query(
        QStringLiteral("SELECT c.ItemID, c.Description, c.ChargeSlip, c.TransDate FROM billing.tbBillCharges c "
                       "WHERE c.HospNum = ? AND c.TransDate >= %1 AND c.TransDate < %2 "
                       "AND c.ItemID = ? AND c.TransType = 'D' "
                       "AND NOT EXISTS (SELECT 1 FROM billing.tbBillCharges r WHERE r.ReversalOf = c.ChargeID) "
                       "ORDER BY %3 LIMIT 1")
            .arg(d.today(), d.tomorrow(), d.inOrderMade(QStringLiteral("c.TransDate"), {QStringLiteral("c.ChargeID")}, true)),
        {hospNum.trimmed(), itemId.trimmed()});
    RowSet out(QStringList{QStringLiteral("Remarks")});
    if (charges.isEmpty())
        return out;
    // A blank description falls back to the item code in the remark.
    QString description = charges.text(0, QStringLiteral("Description")).trimmed();
    if (description.isEmpty())
        description = charges.text(0, QStringLiteral("ItemID")).trimmed();
    const QString time = charges.dateTime(0, QStringLiteral("TransDate")).toString(QStringLiteral("HH:mm"));
    out.appendRow({QStringLiteral("%1 was already charged today (slip %2, %3).")
                       .arg(description, charges.text(0, QStringLiteral("ChargeSlip")).trimmed(), time)});
    return out;
}

RowSet spGenerateChargeSlipFormat(Connection& conn, const QString& departmentCode, const QString& patientClass)
{
    // The class is checked before the transaction, so a wrong class takes no number.
    const QString cls = patientClass.trimmed().toUpper();
    if (cls != QLatin1String("I") && cls != QLatin1String("O"))
        throw DbError(QStringLiteral("spGenerateChargeSlipFormat: the class must be \"I\" or \"O\", not \"%1\".")
                          .arg(patientClass));
    const QString dept = departmentCode.trimmed().toUpper();
    return conn.transaction([&] {
        const RowSet setup = conn.query(
            QStringLiteral("SELECT IPDPrefix, OPDPrefix, SlipDigits FROM clinical_area.tbChargeSlipSetUp "
                           "WHERE DepartmentCode = ?"),
            {dept});
        if (setup.isEmpty())
            throw DbError(QStringLiteral("There is no charge-slip set-up for the department \"%1\"; nothing was saved.")
                              .arg(dept));
        const bool admitted = cls == QLatin1String("I");
        // The counter of the department's set-up row is advanced within this transaction: IPDSlip
        // for class "I", OPDSlip for "O".
        const long long n = TakeCounter(conn, QStringLiteral("clinical_area.tbChargeSlipSetUp"),
                                        admitted ? QStringLiteral("IPDSlip") : QStringLiteral("OPDSlip"),
                                        QStringLiteral("DepartmentCode"), dept, CounterMode::Next);
        const QString prefix = setup.text(0, admitted ? QStringLiteral("IPDPrefix") : QStringLiteral("OPDPrefix")).trimmed();
        const int digits = int(setup.integer(0, QStringLiteral("SlipDigits")));
        RowSet out(QStringList{QStringLiteral("ChargeSlip")});
        // The number is left-padded with zeros to SlipDigits. Prefix "PTI" with 8 digits and
        // counter 123 gives "PTI00000123". A number longer than SlipDigits is kept whole, not cut.
        out.appendRow({prefix + QString::number(n).rightJustified(digits, u'0')});
        return out;
    });
}

} // namespace his::db::clinical_area
