/*
 * Takes the next PT request number from the counter and stores a medical certificate under it,
 * with a separate read that shows the counter and the server time without taking a number.
 */
#include "his/db/procedures/clinical_area/MedicalCertificates.h"
#include "his/db/Counter.h"

namespace his::db::clinical_area {

RowSet MedCertCounterPreview(Connection& conn)
{
    // This only reads the counter row and takes nothing, so the number shown can differ from the
    // one a later save takes.
    return conn.query(QStringLiteral("SELECT REQUESTNUM, %1 AS %2 FROM clinical_area.tbPTrequestnum WHERE RowNo = 1")
                          .arg(conn.dialect().now(), Dialect::alias(QStringLiteral("Server Date"))));
}

RowSet sp_PTMedCertSaveEntry(Connection& conn, const QString& Mode, const QString& requestnum, const QString& HospNum,
                             const QDateTime& RESULTDATE, const QString& Filenum, const QString& Physiatrist,
                             const QString& Underwent, const QString& Followup, const QString& result,
                             const QString& Preparedby, const QString& Position, const QString& Diagnosis,
                             const QString& PT, const QString& OT, const QString& ST, const QString& Certify,
                             const QString& PhysiatristName)
{
    Q_UNUSED(requestnum);  // a preview: the number is taken here
    if (Mode.trimmed() != QLatin1String("0"))
        throw DbError(QStringLiteral("sp_PTMedCertSaveEntry: unknown mode \"%1\"; nothing was saved.").arg(Mode));
    // The number is taken and the certificate is inserted in one transaction, so an insert that
    // fails rolls the counter back as well.
    const QString number = conn.transaction([&] {
        const long long n = TakeCounter(conn, QStringLiteral("clinical_area.tbPTrequestnum"), QStringLiteral("REQUESTNUM"),
                                        QStringLiteral("RowNo"), 1, CounterMode::LastGiven);
        // A counter value of 123 gives the number "PT123".
        const QString taken = QStringLiteral("PT") + QString::number(n);
        conn.exec(QStringLiteral("INSERT INTO clinical_area.tbPTMedCert (requestnum, HospNum, RESULTDATE, Filenum, "
                                 "Physiatrist, PhysiatristName, Underwent, Followup, result, Diagnosis, PT, OT, ST, "
                                 "Certify, Preparedby, Position, UserID, SavedAt) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ")
                      + conn.dialect().now() + QStringLiteral(")"),
                  {taken, HospNum.trimmed(), RESULTDATE.isValid() ? QVariant(RESULTDATE) : QVariant(), Filenum,
                   Physiatrist.trimmed(), PhysiatristName.trimmed(), Underwent, Followup, result, Diagnosis, PT, OT, ST,
                   Certify, Preparedby, Position, conn.employeeCode()});
        return taken;
    });
    // The caller gets the number taken here as a single row under requestnum, since the one passed
    // in is ignored.
    RowSet out(QStringList{QStringLiteral("requestnum")});
    out.appendRow({number});
    return out;
}

} // namespace his::db::clinical_area
