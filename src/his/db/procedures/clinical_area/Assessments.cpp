/*
 * Stores, lists, revokes and reprints cash assessment lines in billing.tbcashassessment, and
 * registers walk-in patients. Lines are grouped by AssessmentNum, and each line is also keyed by
 * its own row reference in assessnum. A line is open until RevokedAt is set or an ORNumber is
 * filled, and both the status list and the revoke path read those two columns in that order.
 * Revoking, reprinting and registering each run inside conn.transaction. Revoking locks every line
 * of the number before deciding, so a concurrent revoke or payment is seen first.
 */
#include "his/db/procedures/clinical_area/Assessments.h"
#include "his/db/procedures/clinical_area/ChargeSlipPrint.h"
#include "his/db/Counter.h"
#include "his/db/PatientKeys.h"

namespace his::db::clinical_area {

namespace {

// An empty string goes in as a typed null QString, so the column is stored as NULL rather than ''.
// Callers trim first where blanks should also count as empty.
QVariant textOrNull(const QString& s)
{
    return s.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
}

// The lines of one assessment, locked until the caller's transaction ends,
// and what they say of it.
RevokeResult revokeNumber(Connection& conn, const QString& assessmentNum, const QString& userId)
{
    // forUpdate keeps these lines locked until the enclosing transaction ends, so another
    // workstation's revoke or cashier posting waits and then sees this outcome.
    const RowSet lines = conn.query(QStringLiteral("SELECT assessnum, ORNumber, RevokedAt FROM billing.tbcashassessment "
                                                   "WHERE AssessmentNum = ?")
                                        + conn.dialect().forUpdate(),
                                    {assessmentNum});
    if (lines.isEmpty())
        return RevokeResult::NotFound;
    // For each line, a revoke is checked before a receipt, and the first line that is revoked or
    // paid decides the result. Nothing is updated unless every line is open.
    for (int r = 0; r < lines.rowCount(); ++r) {
        if (!lines.isNull(r, QStringLiteral("RevokedAt")))
            return RevokeResult::AlreadyRevoked;
        if (!lines.text(r, QStringLiteral("ORNumber")).trimmed().isEmpty())
            return RevokeResult::Paid;
    }
    // Marks every line of the number at once; the RevokedAt IS NULL guard keeps an earlier revoke
    // stamp from being overwritten.
    conn.exec(QStringLiteral("UPDATE billing.tbcashassessment SET RevokedBy = ?, RevokedAt = ") + conn.dialect().now()
                  + QStringLiteral(" WHERE AssessmentNum = ? AND RevokedAt IS NULL"),
              {userId.trimmed(), assessmentNum});
    return RevokeResult::Revoked;
}

} // namespace

void sp_PTAssessment(Connection& conn, const AssessmentLine& l)
{
    // Checked before any SQL runs, so a line without its keys never reaches the insert.
    if (l.AssessmentNum.trimmed().isEmpty() || l.RowRef.trimmed().isEmpty())
        throw DbError(QStringLiteral("An assessment line needs its assessment number and row reference."));
    // assessnum receives the row reference and AssessmentNum the shared number. A blank DeptCode
    // falls back to "PT", and an absent Therapist or Remarks is stored as NULL, just like an empty
    // one.
    conn.exec(QStringLiteral("INSERT INTO billing.tbcashassessment (assessnum, AssessmentNum, IdNum, HospNum, PatientName, "
                             "RevenueID, ItemID, Description, Quantity, Amount, DoctorID, DeptCode, Therapist, Remarks, "
                             "UserID, TransDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ")
                  + conn.dialect().now() + u')',
              {l.RowRef.trimmed(), l.AssessmentNum.trimmed(), textOrNull(l.IdNum.trimmed()),
               textOrNull(l.HospNum.trimmed()), textOrNull(l.PatientName), textOrNull(l.RevenueID.trimmed()),
               textOrNull(l.ItemID.trimmed()), textOrNull(l.Description), QVariant::fromValue(l.Qty),
               QVariant::fromValue(l.Amount), textOrNull(l.DoctorID.trimmed()),
               l.DeptCode.trimmed().isEmpty() ? QStringLiteral("PT") : l.DeptCode.trimmed(),
               l.Therapist ? textOrNull(*l.Therapist) : textOrNull({}), l.Remarks ? textOrNull(*l.Remarks) : textOrNull({}),
               l.UserID.trimmed()});
}

// The date filter is half-open, [from, to+1 day), so the whole of the last day is included.
// Example: from = to = one date selects that midnight up to the next midnight.
RowSet sp_PT_AssessmentStatus(Connection& conn, const QString& search, const QDate& from, const QDate& to)
{
    // The SUBSTR keeps the last 20 characters of twenty zeros followed by assessnum, which
    // left-pads it with zeros. "AS9" becomes 17 zeros plus "AS9" and "AS10" becomes 16 zeros plus
    // "AS10", so "AS9" sorts first as text. MIN over the partition gives each assessment the
    // padded number of its first line.
    const RowSet found = conn.query(
        QStringLiteral("SELECT assessnum, PatientName, ItemID, Description, AssessmentNum, Amount, ORNumber, RevokedAt, "
                       "HospNum, IdNum, Therapist, UserID, TransDate FROM billing.tbcashassessment "
                       "WHERE TransDate >= ? AND TransDate < ? AND ")
            + Dialect::likePrefix(QStringLiteral("COALESCE(PatientName, '')"))
            // Newest assessment first (by its first line's number, the line
            // numbers being one series), its lines in the order entered.
            + QStringLiteral(" ORDER BY ")
            + conn.dialect().inOrderMade(QStringLiteral("TransDate"),
                                         {QStringLiteral("MIN(SUBSTR('00000000000000000000' || assessnum, LENGTH(assessnum) + 1)) "
                                                         "OVER (PARTITION BY AssessmentNum)")},
                                         true)
            + QStringLiteral(", ") + Dialect::prefixedNumber(QStringLiteral("assessnum")).join(QStringLiteral(", ")),
        {from, to.addDays(1), Dialect::prefixPattern(search.trimmed())});
    // Display headings. The RowSet is filled by position, so each appendRow must list its values
    // in this order.
    RowSet out(QStringList{QStringLiteral("TRANSNUM"), QStringLiteral("PATIENT NAME"), QStringLiteral("CODE"),
                           QStringLiteral("DESCRIPTION"), QStringLiteral("ASSESS #"), QStringLiteral("AMOUNT"),
                           QStringLiteral("STATUS"), QStringLiteral("HOSPNUM"), QStringLiteral("IDNUM"),
                           QStringLiteral("THERAPIST"), QStringLiteral("POSTED BY"), QStringLiteral("TRANSDATE")});
    for (int r = 0; r < found.rowCount(); ++r) {
        // Revoked wins over paid, matching revokeNumber's order, and a line with neither stays
        // OPEN.
        QString status = QStringLiteral("OPEN");
        if (!found.isNull(r, QStringLiteral("RevokedAt")))
            status = QStringLiteral("REVOKED");
        else if (!found.text(r, QStringLiteral("ORNumber")).trimmed().isEmpty())
            status = QStringLiteral("OR ") + found.text(r, QStringLiteral("ORNumber")).trimmed();
        // Amount is formatted through Money so the list shows it the same way as other money
        // columns.
        out.appendRow({found.text(r, QStringLiteral("assessnum")), found.text(r, QStringLiteral("PatientName")),
                       found.text(r, QStringLiteral("ItemID")), found.text(r, QStringLiteral("Description")),
                       found.text(r, QStringLiteral("AssessmentNum")),
                       Money::fromVariant(found.value(r, QStringLiteral("Amount"))).toString(), status,
                       found.text(r, QStringLiteral("HospNum")), found.text(r, QStringLiteral("IdNum")),
                       found.text(r, QStringLiteral("Therapist")), found.text(r, QStringLiteral("UserID")),
                       found.dateTime(r, QStringLiteral("TransDate"))});
    }
    return out;
}

RevokeResult spGlobal_RevokeAssessment_PT(Connection& conn, const QString& transNum, const QString& userId)
{
    // The lookup by row reference is not locked; revokeNumber then locks every line of the number
    // it finds. An unknown row reference returns NotFound without touching any line.
    return conn.transaction([&] {
        const QVariant number = conn.scalar(
            QStringLiteral("SELECT AssessmentNum FROM billing.tbcashassessment WHERE assessnum = ?"), {transNum.trimmed()});
        if (number.isNull())
            return RevokeResult::NotFound;
        return revokeNumber(conn, number.toString(), userId);
    });
}

RevokeResult spGlobal_RevokeAssessment(Connection& conn, const QString& assessmentNum, const QString& userId)
{
    return conn.transaction([&] { return revokeNumber(conn, assessmentNum.trimmed(), userId); });
}

void sp_pt_ReprintAssessment(Connection& conn, const QString& hospNum, const QString& assessmentNum)
{
    // COALESCE lets an empty hospNum match lines stored with a NULL HospNum.
    const QString number = assessmentNum.trimmed();
    conn.transaction([&] {
        const RowSet lines = conn.query(
            QStringLiteral("SELECT IdNum, HospNum, PatientName, ItemID, Description, Quantity, Amount, TransDate, UserID, "
                           "RevokedAt FROM billing.tbcashassessment WHERE AssessmentNum = ? AND COALESCE(HospNum, '') = ? "
                           "ORDER BY assessnum"),
            {number, hospNum.trimmed()});
        // Both checks run before ClearChargeSlipPrint, so a refused reprint leaves the slip's
        // earlier print lines in place.
        if (lines.isEmpty())
            throw DbError(QStringLiteral("The assessment %1 has no lines to print.").arg(number));
        for (int r = 0; r < lines.rowCount(); ++r)
            if (!lines.isNull(r, QStringLiteral("RevokedAt")))
                throw DbError(QStringLiteral("The assessment %1 is revoked; its slip is not printed.").arg(number));
        // Removes only this slip's old lines, so the LineNo values 1..n written next are not
        // duplicated.
        ClearChargeSlipPrint(conn, number);
        // LineNo follows the assessnum order of the query; Quantity and Amount go through their
        // own types so the print table receives typed values.
        for (int r = 0; r < lines.rowCount(); ++r)
            conn.exec(QStringLiteral("INSERT INTO clinical_area.tbPTChargePrint (ChargeSlip, LineNo, IdNum, HospNum, "
                                     "PatientName, ItemID, Description, Quantity, Amount, TransDate, UserID) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {number, r + 1, lines.value(r, QStringLiteral("IdNum")), lines.value(r, QStringLiteral("HospNum")),
                       lines.value(r, QStringLiteral("PatientName")), lines.value(r, QStringLiteral("ItemID")),
                       lines.value(r, QStringLiteral("Description")),
                       QVariant::fromValue(Quantity::fromVariant(lines.value(r, QStringLiteral("Quantity")))),
                       QVariant::fromValue(Money::fromVariant(lines.value(r, QStringLiteral("Amount")))),
                       lines.dateTime(r, QStringLiteral("TransDate")), lines.value(r, QStringLiteral("UserID"))});
    });
}

RowSet sp_Add_PTCashPatient(Connection& conn, const CashPatient& p)
{
    // Checked outside the transaction, so a refused patient uses up no counter numbers.
    if (p.LastName.trimmed().isEmpty() || p.FirstName.trimmed().isEmpty())
        throw DbError(QStringLiteral("A patient needs a last name and a first name."));
    return conn.transaction([&] {
        // Both counters are taken inside the transaction, so a failed insert rolls them back with
        // the rows. Example: HOSPNUM 42 gives "0000042", and WALKIN 42 gives "W0000042".
        const QString hospNum = QString::number(TakeSeries(conn, QStringLiteral("patient_data"), QStringLiteral("HOSPNUM")))
                                    .rightJustified(7, u'0');
        const QString idNum = QStringLiteral("W")
                              + QString::number(TakeSeries(conn, QStringLiteral("patient_data"), QStringLiteral("WALKIN")))
                                    .rightJustified(7, u'0');
        // AccountNum is the hospital number itself, which gives the walk-in a personal account;
        // the same value goes to tbOutPatient.
        conn.exec(QStringLiteral("INSERT INTO patient_data.tbmaster (HospNum, LastName, FirstName, MiddleName, BirthDate, "
                                 "Sex, CivilStatusID, Street, Barangay, TownID, AccountNum, IsWalkIn, RegisteredAt) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ")
                      + conn.dialect().now() + u')',
                  {hospNum, p.LastName, p.FirstName, textOrNull(p.MiddleName),
                   p.BirthDate ? QVariant(*p.BirthDate) : QVariant(QMetaType(QMetaType::QDate)), textOrNull(p.Sex),
                   textOrNull(p.CivilStatusID.trimmed()), textOrNull(p.Street), textOrNull(p.Barangay),
                   textOrNull(p.TownID.trimmed()), hospNum});
        conn.exec(QStringLiteral("INSERT INTO patient_data.tbOutPatient (IdNum, HospNum, AdmDate, AccountNum, Varnesk) "
                                 "VALUES (?, ?, ")
                      + conn.dialect().now() + QStringLiteral(", ?, 0)"),
                  {idNum, hospNum, hospNum});
        // One row whose columns the window reads by name.
        RowSet out(QStringList{QStringLiteral("HospNum"), QStringLiteral("IdNum")});
        out.appendRow({hospNum, idNum});
        return out;
    });
}

std::optional<bool> OkeyPTOf(Connection& conn, const QString& idNum)
{
    // Any nonzero value counts as true.
    const QVariant v = conn.scalar(QStringLiteral("SELECT OkeyPT FROM patient_data.tbPatient2 WHERE Idnum = ?"),
                                   {idNum.trimmed()});
    if (v.isNull())
        return std::nullopt;
    return v.toInt() != 0;
}

} // namespace his::db::clinical_area
