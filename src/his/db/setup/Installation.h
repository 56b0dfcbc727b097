#pragma once
// Setting up a hospital database for real use, without the demo: the
// administration password, the department's users with their password,
// access code and rights, and the rows a new database needs before its
// first login (the counters, the rights catalogue). Secrets are stored
// only as salted slow hashes; the demo's public secrets are refused.
#include "his/db/Connection.h"
#include "his/db/PasswordHash.h"

#include <QStringList>

namespace his::db::setup {

// Puts in place what a new hospital database needs before its first login
// and save (each counter at its start, the rights catalogue, the
// hospital's settings row with no site name), leaving whatever is there.
// A database that holds the demo hospital (demo::HoldsDemoHospital) is
// refused with a DbError that says to start from an empty one: nothing of a
// demo is ever set up for real use.
void PrepareHospital(Connection& conn);

// The hospital's name and address, which head the reports and slips, and
// its phone, which two report files print (patient_data.tbHospitalInfo
// Company, Address1, PhoneNum). A detail left null is kept as it is; the
// name may not be empty nor the demo's.
struct HospitalDetails {
    QString name, address, phone;
};
void SetHospitalDetails(Connection& conn, const HospitalDetails& details);
// The name, address and phone as stored ("" where none).
HospitalDetails ReadHospitalDetails(Connection& conn);

// Stores the administration gates' password (the hash of it alone). With no
// site name set, the gates take the password alone.
void SetAdministrationPassword(Connection& conn, const QString& password, HashCost cost = HashCost::Interactive);

struct NewUser {
    QString id;  // the employee ID the user logs in with
    QString lastName, firstName, middleName, position;
    QString password;    // the log-in password
    QString accessCode;  // the code asked before a save
    QStringList rights;  // codes of the rights catalogue ("1", "3" …)
};

// Adds a user of the department, active, with the rights given (the
// rights text and a build-file log line, as the rights editor writes
// them). Refuses an ID that is taken, a missing name, an empty or public
// demo secret, and a right the catalogue does not hold, with a DbError
// that says which; nothing is written then.
void AddUser(Connection& conn, const NewUser& user, HashCost cost = HashCost::Interactive);

// Gives a user of the department a new password and access code (the same
// refusals); another ID is refused with NoUserOfTheDepartment().
void SetUserSecrets(Connection& conn, const QString& id, const QString& password, const QString& accessCode,
                    HashCost cost = HashCost::Interactive);

// The department's users: "ID", "Name", "Status" ("active" or "disabled"),
// "Rights" (the saved rights text), by ID.
RowSet ListUsers(Connection& conn);

// A disabled user can no longer log in or validate a save; false when no
// user of the department has the ID.
bool SetUserActive(Connection& conn, const QString& id, bool active);

// What the set-up says of an ID that is not one of the department's users.
QString NoUserOfTheDepartment(const QString& id);

// A password (the log-in's, the administration's) has at least this many
// characters. An access code, typed before every save, may be shorter.
inline constexpr int kMinimumPasswordLength = 8;
enum class SecretKind { Password, AccessCode };

// Why a secret cannot be stored ("" when it can): empty or blank once
// trimmed, one of the demo's public secrets but for case or surrounding
// blanks, or a password shorter than kMinimumPasswordLength characters. A
// secret that can be stored is stored as typed, blanks included.
QString SecretRefusal(const QString& secret, const QString& what, SecretKind kind);

} // namespace his::db::setup
