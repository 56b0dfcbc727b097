/*
 * Reads and stores a patient's PT diagnosis on the admission or visit row that PatientTableOf
 * picks for the trimmed ID, and looks codes up in the PT diagnosis list. Plain readers use
 * conn.query, while the ForSave variants go through ReadForCheck. StorePTDiagnosis rereads the row
 * under a lock inside a transaction and hands it, with the caller's earlier copy, to RequireAsRead
 * before updating.
 */
#include "his/db/procedures/patient_data/PTDiagnosis.h"
#include "his/db/PatientKeys.h"
#include "his/db/SaveChecks.h"

namespace his::db::patient_data {

// The LEFT JOIN keeps the row when the code is missing from the list, so the description reads ""
// while the code and the free text still come through.
std::optional<StoredPTDiagnosis> PTDiagnosisOf(Connection& conn, const QString& idNum)
{
    const QString id = idNum.trimmed();
    const RowSet rs = conn.query(
        QStringLiteral("SELECT b.Diagnosis AS PTDiagnosis, a.PTDiagnosisID, a.PTDiagnosisOthers FROM ") + PatientTableOf(id)
            + QStringLiteral(" a LEFT JOIN clinical_area.tbcoPTDiagnosis b ON a.PTDiagnosisID = b.Code WHERE a.IdNum = ?"),
        {id});
    if (rs.isEmpty())
        return std::nullopt;
    return StoredPTDiagnosis{rs.text(0, QStringLiteral("PTDiagnosisID")), rs.text(0, QStringLiteral("PTDiagnosis")),
                             rs.text(0, QStringLiteral("PTDiagnosisOthers"))};
}

bool HasStoredPTDiagnosis(Connection& conn, const QString& idNum)
{
    const QString id = idNum.trimmed();
    const RowSet rs =
        conn.query(QStringLiteral("SELECT PTDiagnosisID FROM ") + PatientTableOf(id) + QStringLiteral(" WHERE IdNum = ?"), {id});
    // False for no row, a Null code, or a code that is blank after trimming.
    return !rs.isEmpty() && !rs.value(0, 0).isNull() && !rs.text(0, 0).trimmed().isEmpty();
}

namespace {

const QString kDiagnosisOfCode =
    QStringLiteral("SELECT Code, Diagnosis FROM clinical_area.tbcoPTDiagnosis WHERE Code = ?");

std::optional<PTDiagnosisCode> codeIn(const RowSet& rs)
{
    if (rs.isEmpty())
        return std::nullopt;
    return PTDiagnosisCode{rs.text(0, QStringLiteral("Code")), rs.text(0, QStringLiteral("Diagnosis"))};
}

} // namespace

bool PTDiagnosisIsNullForSave(Connection& conn, const QString& idNum)
{
    const QString id = idNum.trimmed();
    const RowSet rows = ReadForCheck(
        conn, QStringLiteral("SELECT PTDiagnosisID FROM ") + PatientTableOf(id) + QStringLiteral(" WHERE IdNum = ?"), {id});
    // True only when the row exists and its code is Null. A blank but non-Null code, or no row at
    // all, gives false, which differs from HasStoredPTDiagnosis.
    return !rows.isEmpty() && rows.isNull(0, QStringLiteral("PTDiagnosisID"));
}

RecordName PTDiagnosisRecordName(const QString& idNum)
{
    return {QStringLiteral("The PT diagnosis of ") + idNum.trimmed()};
}

int StorePTDiagnosis(Connection& conn, const QString& idNum, const QString& code, const QString& others,
                     const std::optional<QDateTime>& date, const PTDiagnosisRecord& asRead)
{
    const QString id = idNum.trimmed();
    return conn.transaction([&] {
        // The same columns PTDiagnosisOf reads, read alike, under the row's lock.
        const RowSet now = conn.query(QStringLiteral("SELECT PTDiagnosisID, PTDiagnosisOthers FROM ") + PatientTableOf(id)
                                          + QStringLiteral(" WHERE IdNum = ?") + LockFor(conn, Reading::ForSave),
                                      {id});
        // With no row to update it returns 0 and skips the check.
        if (now.isEmpty())
            return 0;
        // The locked current values are compared with asRead, named by PTDiagnosisRecordName,
        // before either UPDATE runs.
        RequireAsRead(PTDiagnosisRecord{now.text(0, QStringLiteral("PTDiagnosisID")),
                                        now.text(0, QStringLiteral("PTDiagnosisOthers"))},
                      asRead, PTDiagnosisRecordName(id));
        // The date is written only when given; without one, PTDiagnosisDate keeps its stored
        // value. Either branch returns exec's result.
        if (date)
            return conn.exec(QStringLiteral("UPDATE ") + PatientTableOf(id)
                                 + QStringLiteral(" SET PTDiagnosisID = ?, PTDiagnosisOthers = ?, PTDiagnosisDate = ? "
                                                  "WHERE IdNum = ?"),
                             {code, others, *date, id});
        return conn.exec(QStringLiteral("UPDATE ") + PatientTableOf(id)
                             + QStringLiteral(" SET PTDiagnosisID = ?, PTDiagnosisOthers = ? WHERE IdNum = ?"),
                         {code, others, id});
    });
}

std::optional<PTDiagnosisCode> PTDiagnosisByCode(Connection& conn, const QString& code)
{
    return codeIn(conn.query(kDiagnosisOfCode, {code}));
}

std::optional<PTDiagnosisCode> PTDiagnosisByCodeForSave(Connection& conn, const QString& code)
{
    return codeIn(ReadForCheck(conn, kDiagnosisOfCode, {code}));
}

RowSet SearchPTDiagnoses(Connection& conn, const QString& text)
{
    const QString typed = text.trimmed();
    // Matches the code exactly or the diagnosis by a prefix pattern from Dialect. An exact code
    // match sorts first and the rest follow by diagnosis, then code. typed is bound once for each
    // of its three placeholders.
    return conn.query(QStringLiteral("SELECT Code, Diagnosis, Status FROM clinical_area.tbcoPTDiagnosis WHERE Code = ? OR ")
                          + Dialect::likePrefix(QStringLiteral("Diagnosis"))
                          + QStringLiteral(" ORDER BY CASE WHEN Code = ? THEN 0 ELSE 1 END, Diagnosis, Code"),
                      {typed, Dialect::prefixPattern(typed), typed});
}

} // namespace his::db::patient_data
