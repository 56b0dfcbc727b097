/*
 * Answers the report menu's two checks with one query each: the soft-goods results saved in a
 * range, and the PT treatment income split into admitted and other patients. Both queries take the
 * range as from inclusive to the day after `to` exclusive, so the last date counts whole.
 */
#include "his/db/procedures/clinical_area/Reports.h"

#include "his/db/Decimal.h"

namespace his::db::clinical_area {

RowSet sp_PTSoftGoodsExam(Connection& conn, const QDate& from, const QDate& to)
{
    // With the bound `to` + 1 day, a result saved late on `to` is included and one at midnight
    // after it is not.
    return conn.query(QStringLiteral("SELECT RequestNum, SavedAt FROM clinical_area.tbPT_SoftGoods "
                                     "WHERE SavedAt >= ? AND SavedAt < ? ORDER BY SavedAt, RequestNum"),
                      {from, to.addDays(1)});
}

RowSet Get_SummaryTreatmentReports(Connection& conn, const QDate& from, const QDate& to)
{
    const Dialect& d = conn.dialect();
    // The line count is read along with the sums so that an empty range can be told from one whose
    // amounts net to zero.
    const RowSet sums = conn.query(
        QStringLiteral("SELECT COUNT(*) AS Lines, %1 AS InCents, %2 AS OutCents FROM billing.vwServices "
                       "WHERE PostingDept = 'PT' AND RevenueID = 'PT' AND TransDate >= ? AND TransDate < ?")
            .arg(d.sumCents(QStringLiteral("CASE WHEN PatientType = 'I' THEN Amount ELSE 0 END")),
                 d.sumCents(QStringLiteral("CASE WHEN PatientType = 'I' THEN 0 ELSE Amount END"))),
        {from, to.addDays(1)});
    RowSet out(QStringList{QStringLiteral("INAmount"), QStringLiteral("OutAmount")});
    // No matching line gives no row; a charge of 500 and its reversal of -500 still give one row
    // with 0 and 0.
    if (sums.isEmpty() || sums.integer(0, QStringLiteral("Lines")) == 0)
        return out;
    out.appendRow({QVariant::fromValue(Money::fromUnits(sums.integer(0, QStringLiteral("InCents")))),
                   QVariant::fromValue(Money::fromUnits(sums.integer(0, QStringLiteral("OutCents"))))});
    return out;
}

} // namespace his::db::clinical_area
