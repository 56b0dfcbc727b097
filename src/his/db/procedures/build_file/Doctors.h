#pragma once
// BUILD_FILE: one doctor by the exact code, without a pick list.
#include "his/db/Connection.h"

#include <QString>
#include <optional>

namespace his::db::build_file {

struct DoctorName {
    QString DoctorID;
    QString LastName;
    QString FirstName;
    QString MiddleName;
};

// The active doctor whose code is `code` (trimmed, without regard to case);
// nullopt when there is none.
std::optional<DoctorName> ActiveDoctor(Connection& conn, const QString& code);
// The doctor whose code is `code` (trimmed, without regard to case), active
// or no longer: the doctor a stored or posted code names. nullopt when the
// build file holds none.
std::optional<DoctorName> DoctorOfCode(Connection& conn, const QString& code);
// The same, read as a save's check inside the save's transaction
// (his/db/SaveChecks.h): the doctor's row is held until the save ends.
std::optional<DoctorName> DoctorOfCodeForSave(Connection& conn, const QString& code);

} // namespace his::db::build_file
