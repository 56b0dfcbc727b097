#pragma once
// The password of the administration gates (frmAccess, frmPassEntry): the
// hospital's client-site name followed by its password, kept only as a
// salted hash in patient_data.tbHospitalInfo.OPDPasswordHash.
#include <QString>
#include <optional>

namespace shared {

// The first settings row's hash: nullopt without a row; an empty text when
// the row holds no hash. Read on the login connection.
std::optional<QString> HospitalGateHash();
// True when `typed` is exactly (case and blanks included) the gate text.
bool MatchesHospitalGate(const QString& hash, const QString& typed);

} // namespace shared
