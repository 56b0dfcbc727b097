#include "his/db/procedures/patient_data/Precautions.h"
#include "his/db/procedures/patient_data/ChartLoad.h"

namespace his::db::patient_data {

namespace {
QString historyTable(const QString& idNum)
{
    return IsVisitId(idNum) ? QStringLiteral("patient_data.tbOutPatientHistory")
                            : QStringLiteral("patient_data.tbPatientHistory");
}
} // namespace

QString GetPrecaution(Connection& conn, const QString& idNum)
{
    const QString id = idNum.trimmed();
    const RowSet rs =
        conn.query(QStringLiteral("SELECT Precautions FROM ") + historyTable(id) + QStringLiteral(" WHERE IDNum = ?"), {id});
    return rs.isEmpty() ? QString() : rs.text(0, QStringLiteral("Precautions"));
}

int SavePrecautions(Connection& conn, const QString& idNum, const QString& text)
{
    const QString id = idNum.trimmed();
    return conn.exec(QStringLiteral("UPDATE ") + historyTable(id) + QStringLiteral(" SET Precautions = ? WHERE IDNum = ?"),
                     {text, id});
}

} // namespace his::db::patient_data
