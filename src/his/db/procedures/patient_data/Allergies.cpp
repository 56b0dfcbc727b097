/*
 * Reads a patient's five allergy codes from the patient master by trimmed hospital number, and
 * returns nothing when no master row matches.
 */
#include "his/db/procedures/patient_data/Allergies.h"

namespace his::db::patient_data {

std::optional<std::array<QString, 5>> AllergyCodes(Connection& conn, const QString& hospNum)
{
    const RowSet rs = conn.query(QStringLiteral("SELECT Allergy1, Allergy2, Allergy3, Allergy4, Allergy5 "
                                                "FROM patient_data.tbmaster WHERE HospNum = ?"),
                                 {hospNum.trimmed()});
    if (rs.isEmpty())
        return std::nullopt;
    std::array<QString, 5> codes;
    // Columns are read by position, so the SELECT's column order is the slot order; only the first
    // row is used.
    for (int slot = 0; slot < 5; ++slot)
        codes[size_t(slot)] = rs.text(0, slot);
    return codes;
}

} // namespace his::db::patient_data
