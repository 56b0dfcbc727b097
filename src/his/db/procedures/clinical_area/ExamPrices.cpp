/*
 * Builds the PT exam price list for one room class, reading the rate and HMO rate columns of that
 * class and turning both into money texts.
 */
#include "his/db/procedures/clinical_area/ExamPrices.h"
#include "his/db/Decimal.h"

namespace his::db::clinical_area {

RowSet sp_Get_PTExam(Connection& conn, const QString& roomClass)
{
    // The class picks a column, so it is checked against the ten letters and
    // never reaches the statement as typed.
    QString cls = roomClass.trimmed().toUpper();
    // An invalid class falls back to A. For example, " b" becomes "B" and reads RateB, while "AB"
    // (two letters) or "K" reads RateA.
    if (cls.size() != 1 || cls[0] < u'A' || cls[0] > u'J')
        cls = QStringLiteral("A");
    const RowSet exams = conn.query(QStringLiteral("SELECT PTExamID, PTExam, Rate%1 AS Price, HMORate%1 AS Hmo "
                                                   "FROM build_file.tbcoPTExam WHERE Status = 'A' ORDER BY PTExamID")
                                        .arg(cls));
    // The output renames the columns and formats both amounts through Money.
    RowSet out(QStringList{QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Price"),
                           QStringLiteral("ChargeAccountAmount")});
    out.reserve(size_t(exams.rowCount()));
    for (int r = 0; r < exams.rowCount(); ++r)
        out.appendRow({exams.text(r, QStringLiteral("PTExamID")), exams.text(r, QStringLiteral("PTExam")),
                       Money::fromVariant(exams.value(r, QStringLiteral("Price"))).toString(),
                       Money::fromVariant(exams.value(r, QStringLiteral("Hmo"))).toString()});
    return out;
}

} // namespace his::db::clinical_area
