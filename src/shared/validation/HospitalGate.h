#pragma once
// The password of the administration gates, kept in the hospital settings
// (patient_data.tbHospitalInfo) only as a salted hash of the password alone
// (OPDPasswordHash). frmAccess takes the client-site name followed by the
// password: it checks the site-name prefix, then the hash of the rest.
// frmPassEntry takes the password alone.
//
// A hash stored by an older program was taken of the site name followed by
// the password; the upgrade marks such a hash (it cannot be converted
// without the password) and it is checked in that form.
#include <QString>
#include <optional>

namespace shared {

struct HospitalGate {
    std::optional<QString> clientName;  // nullopt: Null in the settings
    QString passwordHash;               // "" when none is stored
};

// The first settings row's gate, on the login connection; nullopt without a
// row.
std::optional<HospitalGate> ReadHospitalGate();

// frmAccess: `typed` is exactly (case and blanks included) the client-site
// name followed by the password. A Null site name refuses.
bool AcceptsSiteAndPassword(const HospitalGate& gate, const QString& typed);
// frmPassEntry: `typed` is exactly the password.
bool AcceptsPassword(const HospitalGate& gate, const QString& typed);

} // namespace shared
