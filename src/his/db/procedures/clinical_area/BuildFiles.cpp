#include "his/db/procedures/clinical_area/BuildFiles.h"
#include "his/db/procedures/TextValue.h"
#include "his/db/Counter.h"

namespace his::db::clinical_area {

namespace {

const QString kTherapistColumns = QStringLiteral("Code, LastName, FirstName, MiddleName, Title, Status");
const QString kDiagnosisColumns = QStringLiteral("Code, Diagnosis, Status");

QString checkedStatus(const QString& status)
{
    const QString s = status.trimmed().toUpper();
    if (s != QLatin1String("A") && s != QLatin1String("I"))
        throw DbError(QStringLiteral("An entry is active (A) or inactive (I), not \"%1\".").arg(status));
    return s;
}

RowSet codeRow(const QString& code)
{
    RowSet rs(QStringList{QStringLiteral("Code")});
    rs.appendRow({code});
    return rs;
}

// The next code of a series that no row of the table holds yet: a counter
// left behind by rows entered by hand is stepped past, not collided with.
QString nextFreeCode(Connection& conn, const QString& table, const QString& series, int width)
{
    for (;;) {
        const QString code = QStringLiteral("%1").arg(TakeSeries(conn, QStringLiteral("clinical_area"), series), width,
                                                      10, QChar(u'0'));
        if (conn.query(QStringLiteral("SELECT Code FROM %1 WHERE Code = ?").arg(table), {code}).isEmpty())
            return code;
    }
}

} // namespace

RowSet TherapistList(Connection& conn)
{
    return conn.query(QStringLiteral("SELECT ") + kTherapistColumns
                      + QStringLiteral(" FROM clinical_area.tbcoPTTechnician ORDER BY Code"));
}

RowSet TherapistByCode(Connection& conn, const QString& Code)
{
    return conn.query(QStringLiteral("SELECT ") + kTherapistColumns
                          + QStringLiteral(" FROM clinical_area.tbcoPTTechnician WHERE Code = ? ORDER BY Code"),
                      {Code.trimmed()});
}

RowSet spPT_SearchPTTechnician(Connection& conn, const QString& Search)
{
    const QString pattern = Dialect::prefixPattern(Search);
    return conn.query(QStringLiteral("SELECT ") + kTherapistColumns
                          + QStringLiteral(" FROM clinical_area.tbcoPTTechnician WHERE ")
                          + Dialect::likePrefix(QStringLiteral("LastName")) + QStringLiteral(" OR ")
                          + Dialect::likePrefix(QStringLiteral("FirstName")) + QStringLiteral(" ORDER BY Code"),
                      {pattern, pattern});
}

RowSet spPT_SavePTTechnician(Connection& conn, const QString& Code, const QString& LastName,
                             const QString& FirstName, const QString& MiddleName, const QString& Title,
                             const QString& Status)
{
    const QString status = checkedStatus(Status);
    const QString code = Code.trimmed();
    return conn.transaction([&] {
        if (code.compare(kNewBuildFileCode, Qt::CaseInsensitive) == 0) {
            const QString given =
                nextFreeCode(conn, QStringLiteral("clinical_area.tbcoPTTechnician"), QStringLiteral("TECHNICIAN"), 3);
            conn.exec(QStringLiteral("INSERT INTO clinical_area.tbcoPTTechnician (") + kTherapistColumns
                          + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?)"),
                      {given, NotNullText(LastName), NotNullText(FirstName), NotNullText(MiddleName), NotNullText(Title), status});
            return codeRow(given);
        }
        const int changed = conn.exec(QStringLiteral("UPDATE clinical_area.tbcoPTTechnician SET LastName = ?, "
                                                     "FirstName = ?, MiddleName = ?, Title = ?, Status = ? WHERE Code = ?"),
                                      {NotNullText(LastName), NotNullText(FirstName), NotNullText(MiddleName), NotNullText(Title), status, code});
        if (changed == 0)
            throw DbError(QStringLiteral("There is no therapist with the code \"%1\".").arg(code));
        return codeRow(code);
    });
}

RowSet DiagnosisList(Connection& conn)
{
    return conn.query(QStringLiteral("SELECT ") + kDiagnosisColumns
                      + QStringLiteral(" FROM clinical_area.tbcoPTDiagnosis ORDER BY Code"));
}

RowSet DiagnosisByCode(Connection& conn, const QString& Code)
{
    return conn.query(QStringLiteral("SELECT ") + kDiagnosisColumns
                          + QStringLiteral(" FROM clinical_area.tbcoPTDiagnosis WHERE Code = ? ORDER BY Code"),
                      {Code.trimmed()});
}

RowSet DiagnosisSearch(Connection& conn, const QString& Search)
{
    return conn.query(QStringLiteral("SELECT ") + kDiagnosisColumns
                          + QStringLiteral(" FROM clinical_area.tbcoPTDiagnosis WHERE ")
                          + Dialect::likePrefix(QStringLiteral("Diagnosis")) + QStringLiteral(" ORDER BY Code"),
                      {Dialect::prefixPattern(Search)});
}

RowSet spPT_SavePTDiagnosis(Connection& conn, const QString& Code, const QString& Diagnosis, const QString& Status)
{
    const QString status = checkedStatus(Status);
    const QString code = Code.trimmed();
    return conn.transaction([&] {
        if (code.compare(kNewBuildFileCode, Qt::CaseInsensitive) == 0) {
            QString given;
            do
                given = nextFreeCode(conn, QStringLiteral("clinical_area.tbcoPTDiagnosis"), QStringLiteral("DIAGNOSIS"), 2);
            while (given == kOthersDiagnosisCode);
            conn.exec(QStringLiteral("INSERT INTO clinical_area.tbcoPTDiagnosis (") + kDiagnosisColumns
                          + QStringLiteral(") VALUES (?, ?, ?)"),
                      {given, NotNullText(Diagnosis), status});
            return codeRow(given);
        }
        if (code == kOthersDiagnosisCode && status != QLatin1String("A"))
            throw DbError(QStringLiteral("The diagnosis %1 (OTHERS) stays active: it stands for the free text of a "
                                         "patient's diagnosis.")
                              .arg(kOthersDiagnosisCode));
        const int changed = conn.exec(
            QStringLiteral("UPDATE clinical_area.tbcoPTDiagnosis SET Diagnosis = ?, Status = ? WHERE Code = ?"),
            {NotNullText(Diagnosis), status, code});
        if (changed == 0)
            throw DbError(QStringLiteral("There is no PT diagnosis with the code \"%1\".").arg(code));
        return codeRow(code);
    });
}

} // namespace his::db::clinical_area
