/*
 * Reads a PT exam's non-room rates from build_file.tbcoPTExam. PTExamBuildRateColumns supplies the
 * select list that other statements add next to RateI, and PTExamBuildRatesOf turns one row of
 * such a result into the rate struct.
 */
#include "his/db/procedures/build_file/PTExam.h"

namespace his::db::build_file {

QString PTExamBuildRateColumns()
{
    return QStringLiteral("IcuRate, HMOICURATE, HMORateA, HMORateB, HMORateC, HMORateD, HMORateE, HMORateF, HMORateG, "
                          "HMORateH, HMORateI, HMORateJ");
}

PTExamBuildRates PTExamBuildRatesOf(const RowSet& rs, int row)
{
    PTExamBuildRates rates;
    // The emergency-room rate is taken from RateI, which is why statements must select RateI
    // alongside these columns.
    rates.ERRate = Money::fromVariant(rs.value(row, QStringLiteral("RateI")));
    rates.IcuRate = Money::fromVariant(rs.value(row, QStringLiteral("IcuRate")));
    rates.HMOICURATE = Money::fromVariant(rs.value(row, QStringLiteral("HMOICURATE")));
    // Builds the ten names by adding k to 'A', so k = 0 reads HMORateA and k = 9 reads HMORateJ.
    for (int k = 0; k < 10; ++k)
        rates.HMORate[size_t(k)] = Money::fromVariant(rs.value(row, QStringLiteral("HMORate") + QChar(u'A' + k)));
    return rates;
}

bool IsRestrictedRow(const RowSet& rs, int row)
{
    // Only the exact text "0" after trimming restricts the row.
    return rs.text(row, QStringLiteral("Unrestricted")).trimmed() == QLatin1String("0");
}

PTExamBuildRates ExamRatesOf(Connection& conn, const QString& code)
{
    const RowSet rs = conn.query(QStringLiteral("SELECT RateI, ") + PTExamBuildRateColumns()
                                     + QStringLiteral(" FROM build_file.tbcoPTExam WHERE PTExamID = ?"),
                                 {code.trimmed()});
    // An unknown code returns default-constructed rates instead of throwing.
    return rs.isEmpty() ? PTExamBuildRates{} : PTExamBuildRatesOf(rs, 0);
}

} // namespace his::db::build_file
