#include "his/db/procedures/clinical_area/BuildFiles.h"
#include "his/db/Counter.h"
#include "his/db/procedures/ProcedureValues.h"

namespace his::db::clinical_area {

namespace {

// A build file whose rows are keyed by a Code the database gives.
struct CodedTable {
    // Spliced into SQL text rather than bound, so it must come only from the constants below.
    QString table;
    QString series;   // the tbCounter series of new codes
    int width;        // new codes have at least this many digits
    QString reserved; // a code never given ("" for none)
    QStringList columns;  // after Code, in the table's order
    QString what;     // the entry as a message names it
};

// Therapist codes have at least three digits and no reserved code.
const CodedTable kTherapists{QStringLiteral("clinical_area.tbcoPTTechnician"), QStringLiteral("TECHNICIAN"), 3, QString(),
                             {QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("MiddleName"),
                              QStringLiteral("Title"), QStringLiteral("Status")},
                             QStringLiteral("therapist")};
// Diagnosis codes have at least two digits, and the OTHERS code is skipped when new codes are
// given.
const CodedTable kDiagnoses{QStringLiteral("clinical_area.tbcoPTDiagnosis"), QStringLiteral("DIAGNOSIS"), 2,
                            kOthersDiagnosisCode, {QStringLiteral("Diagnosis"), QStringLiteral("Status")},
                            QStringLiteral("PT diagnosis")};

// Every column under its own name, quoted so both engines give it as spelt.
QString select(const CodedTable& t)
{
    QStringList named{QStringLiteral("Code AS ") + Dialect::alias(QStringLiteral("Code"))};
    for (const QString& c : t.columns)
        named << c + QStringLiteral(" AS ") + Dialect::alias(c);
    return QStringLiteral("SELECT ") + named.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + t.table;
}

// Example: " a " becomes "A". The error message quotes the value as it was passed in.
QString checkedStatus(const QString& status)
{
    const QString s = status.trimmed().toUpper();
    if (s != QLatin1String("A") && s != QLatin1String("I"))
        throw DbError(QStringLiteral("An entry is active (A) or inactive (I), not \"%1\".").arg(status));
    return s;
}

// The next code of the series that no row holds yet and is not reserved: a
// counter left behind by rows entered by hand is stepped past, not collided
// with.
QString nextFreeCode(Connection& conn, const CodedTable& t)
{
    // Each pass takes a counter number even when that number is skipped. Example: if the counter
    // gives 7 and a row "007" already exists, "007" is used up and the loop tries 8. Numbers wider
    // than width are not cut.
    for (;;) {
        const QString code =
            QStringLiteral("%1").arg(TakeSeries(conn, QStringLiteral("clinical_area"), t.series), t.width, 10, QChar(u'0'));
        if (code != t.reserved
            && conn.query(QStringLiteral("SELECT Code FROM %1 WHERE Code = ?").arg(t.table), {code}).isEmpty())
            return code;
    }
}

// Code "NEW" adds a row under the next free code; any other code changes
// that row, an unknown one being refused. Values follow t.columns.
RowSet saveCoded(Connection& conn, const CodedTable& t, const QString& Code, const QVariantList& values)
{
    const QString code = Code.trimmed();
    return conn.transaction([&] {
        // "NEW" in any letter case means insert.
        if (code.compare(kNewBuildFileCode, Qt::CaseInsensitive) == 0) {
            const QString given = nextFreeCode(conn, t);
            QVariantList row{given};
            row << values;
            // The number of placeholders comes from values, so values must match t.columns one for
            // one.
            conn.exec(QStringLiteral("INSERT INTO %1 (Code, %2) VALUES (?%3)")
                          .arg(t.table, t.columns.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(int(values.size()))),
                      row);
            return CodeRow(given);
        }
        QStringList sets;
        for (const QString& c : t.columns)
            sets << c + QStringLiteral(" = ?");
        QVariantList row = values;
        row << code;
        // exec returns the number of rows changed. Zero means no row has that code, and throwing
        // rolls back the transaction.
        if (conn.exec(QStringLiteral("UPDATE %1 SET %2 WHERE Code = ?").arg(t.table, sets.join(QStringLiteral(", "))), row)
            == 0)
            throw DbError(QStringLiteral("There is no %1 with the code \"%2\".").arg(t.what, code));
        return CodeRow(code);
    });
}

} // namespace

RowSet TherapistList(Connection& conn) { return conn.query(select(kTherapists) + QStringLiteral(" ORDER BY Code")); }

RowSet TherapistByCode(Connection& conn, const QString& Code)
{
    return conn.query(select(kTherapists) + QStringLiteral(" WHERE Code = ? ORDER BY Code"), {Code.trimmed()});
}

RowSet spPT_SearchPTTechnician(Connection& conn, const QString& Search)
{
    // The same pattern is bound twice, once for each name column.
    const QString pattern = Dialect::prefixPattern(Search);
    return conn.query(select(kTherapists) + QStringLiteral(" WHERE ") + Dialect::likePrefix(QStringLiteral("LastName"))
                          + QStringLiteral(" OR ") + Dialect::likePrefix(QStringLiteral("FirstName"))
                          + QStringLiteral(" ORDER BY Code"),
                      {pattern, pattern});
}

RowSet spPT_SavePTTechnician(Connection& conn, const QString& Code, const QString& LastName,
                             const QString& FirstName, const QString& MiddleName, const QString& Title,
                             const QString& Status)
{
    return saveCoded(conn, kTherapists, Code,
                     {NotNullText(LastName), NotNullText(FirstName), NotNullText(MiddleName), NotNullText(Title),
                      checkedStatus(Status)});
}

RowSet DiagnosisList(Connection& conn) { return conn.query(select(kDiagnoses) + QStringLiteral(" ORDER BY Code")); }

RowSet DiagnosisByCode(Connection& conn, const QString& Code)
{
    return conn.query(select(kDiagnoses) + QStringLiteral(" WHERE Code = ? ORDER BY Code"), {Code.trimmed()});
}

RowSet DiagnosisSearch(Connection& conn, const QString& Search)
{
    return conn.query(select(kDiagnoses) + QStringLiteral(" WHERE ") + Dialect::likePrefix(QStringLiteral("Diagnosis"))
                          + QStringLiteral(" ORDER BY Code"),
                      {Dialect::prefixPattern(Search)});
}

RowSet DiagnosisCatalogueSearch(Connection& conn, const QString& Search)
{
    // Example: "knee pain" matches a code starting with "knee pain", or a diagnosis containing
    // both "knee" and "pain". An empty or blank search returns the whole list.
    const QStringList words = Search.simplified().split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return conn.query(select(kDiagnoses) + QStringLiteral(" ORDER BY Code"));
    QStringList holdsEvery;
    QVariantList values{Dialect::prefixPattern(Search.trimmed())};
    for (const QString& word : words) {
        holdsEvery << Dialect::likePrefix(QStringLiteral("Diagnosis"));
        // The leading '%' lets each word match anywhere in Diagnosis, not only at its start.
        values << QStringLiteral("%") + Dialect::prefixPattern(word);
    }
    return conn.query(select(kDiagnoses) + QStringLiteral(" WHERE ") + Dialect::likePrefix(QStringLiteral("Code"))
                          + QStringLiteral(" OR (") + holdsEvery.join(QStringLiteral(" AND "))
                          + QStringLiteral(") ORDER BY Code"),
                      values);
}

RowSet spPT_SavePTDiagnosis(Connection& conn, const QString& Code, const QString& Diagnosis, const QString& Status)
{
    // The status is validated before the OTHERS rule, so an invalid status is reported first.
    const QString status = checkedStatus(Status);
    if (Code.trimmed() == kOthersDiagnosisCode && status != QLatin1String("A"))
        throw DbError(QStringLiteral("The diagnosis %1 (OTHERS) stays active: it stands for the free text of a "
                                     "patient's diagnosis.")
                          .arg(kOthersDiagnosisCode));
    return saveCoded(conn, kDiagnoses, Code, {NotNullText(Diagnosis), status});
}

} // namespace his::db::clinical_area
