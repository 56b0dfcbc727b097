/*
 * Reads and saves the precautions text on a patient's history row, choosing the out-patient or
 * in-patient history table by whether IsVisitId accepts the ID. Both public calls go through
 * precautionsOf: GetPrecaution reads without a save lock, while SavePrecautions rereads under its
 * transaction's lock, checks the text against what the window read, and only then updates that
 * same row.
 */
#include "his/db/procedures/patient_data/Precautions.h"
#include "his/db/procedures/patient_data/ChartLoad.h"
#include "his/db/SavedAsRead.h"

#include <optional>

namespace his::db::patient_data {

namespace {
QString historyTable(const QString& idNum)
{
    return IsVisitId(idNum) ? QStringLiteral("patient_data.tbOutPatientHistory")
                            : QStringLiteral("patient_data.tbPatientHistory");
}

// The history row's precautions; nullopt when the ID has no history row.
std::optional<QString> precautionsOf(Connection& conn, const QString& id, Reading how)
{
    // LockFor appends the lock clause that `how` asks for, so the ForSave read holds the row until
    // the save's transaction ends.
    const RowSet rs = conn.query(QStringLiteral("SELECT Precautions FROM ") + historyTable(id)
                                     + QStringLiteral(" WHERE IDNum = ?") + LockFor(conn, how),
                                 {id});
    if (rs.isEmpty())
        return std::nullopt;
    return rs.text(0, QStringLiteral("Precautions"));
}

} // namespace

QString GetPrecaution(Connection& conn, const QString& idNum)
{
    return precautionsOf(conn, idNum.trimmed(), Reading::ForWindow).value_or(QString());
}

RecordName PrecautionsRecordName(const QString& idNum)
{
    return {QStringLiteral("The precautions of ") + idNum.trimmed(), true};
}

int SavePrecautions(Connection& conn, const QString& idNum, const QString& text, const QString& asRead)
{
    const QString id = idNum.trimmed();
    return conn.transaction([&] {
        const std::optional<QString> now = precautionsOf(conn, id, Reading::ForSave);
        // With no history row there is nothing to compare or update, so 0 is returned without
        // throwing.
        if (!now)
            return 0;
        RequireAsRead(*now, asRead, PrecautionsRecordName(id));
        return conn.exec(QStringLiteral("UPDATE ") + historyTable(id) + QStringLiteral(" SET Precautions = ? WHERE IDNum = ?"),
                         {text, id});
    });
}

} // namespace his::db::patient_data
