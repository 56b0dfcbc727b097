/*
 * Answers two yes/no questions that the rate rule asks about a patient, each from the first row of
 * one query.
 */
#include "his/db/procedures/patient_data/PricingFacts.h"
#include "his/db/PatientKeys.h"

namespace his::db::patient_data {

bool IsICUStation(Connection& conn, const QString& idNum)
{
    // The inner join keeps only admissions whose room is in the room file, so a visit number, or a
    // room ID missing from TbCoRoom, gives false.
    const RowSet rs = conn.query(QStringLiteral("SELECT b.StationID FROM patient_data.tbPatient a "
                                                "INNER JOIN build_file.TbCoRoom b ON a.RoomID = b.RoomID WHERE a.IdNum = ?"),
                                 {idNum.trimmed()});
    if (rs.isEmpty())
        return false;
    const QString station = rs.text(0, QStringLiteral("StationID"));
    return station == QLatin1String("ICU") || station == QLatin1String("NUR") || station == QLatin1String("PICU");
}

bool IsERPatient(Connection& conn, const QString& idNum)
{
    const RowSet rs = conn.query(QStringLiteral("SELECT ERNum FROM patient_data.tbOutPatient WHERE IdNum = ?"),
                                 {idNum.trimmed()});
    return !rs.isEmpty() && IsAllDigits(rs.text(0, QStringLiteral("ERNum")).trimmed());
}

} // namespace his::db::patient_data
