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

// Whether the setting's database holds no table yet (an empty folder, an
// empty PostgreSQL database), found without making or changing anything:
// opening it would make the tables. A read-only command, or one refused,
// never opens such a database.
bool HoldsNoTablesYet(const dbsetting::ConnectionSetting& setting);
// Refuses a PostgreSQL database that holds no tables yet where the program
// may not make them (RequireRoomForHospitalTables: another program's
// objects, no right to make schemas), before a secret is asked for; reads
// only.
void RequireRoomForTables(const dbsetting::ConnectionSetting& setting);

// Refuses a database that holds the demo hospital (demo::HoldsDemoHospital)
// with a DbError that says to start from an empty one; reads only.
void RefuseDemo(Connection& conn);

// Puts in place what a new hospital database needs before its first login
// and save (each counter at its start, the rights catalogue, the
// hospital's settings row with no site name), leaving whatever is there.
// A database that holds the demo hospital is refused (RefuseDemo): nothing
// of a demo is ever set up for real use.
void PrepareHospital(Connection& conn);
// The codes of the rights catalogue PrepareHospital puts in an empty
// catalogue ("1" … "13").
QStringList NewCatalogueCodes();

// The hospital's name and address, which head the reports and slips, and
// its phone, which two report files print (patient_data.tbHospitalInfo
// Company, Address1, PhoneNum). A detail left null is kept as it is; the
// name may not be empty nor the demo's.
struct HospitalDetails {
    QString name, address, phone;
};
// Why the details cannot be stored ("" when they can), read before any
// database is opened: an empty or demo name, a text longer than its column
// or holding a control character or a line or paragraph separator, named
// by its option (--name).
QString HospitalDetailsRefusal(const HospitalDetails& details);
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

// Why the user cannot be added, from what the command gives alone ("" when
// nothing is wrong there), read before any database is opened: an ID the
// set-up does not give (password::UserIdRefusal), a missing last or first
// name, an empty right, a name or position holding a control or format
// character or a line or paragraph separator (U+2028, U+2029), or longer
// than its column once upper-cased (one character for
// one: ß stays ß), rights whose text is longer than its column; a text is
// named by its option (--last).
QString NewUserRefusal(const NewUser& user);
// Why the user cannot be added to this database ("" when they can), read
// without changing anything: an ID that one of the users already answers
// to (password/UserIds.h: ñ01 is taken by Ñ01) or that looks like one of
// theirs in any case of either (a Cyrillic А001 beside A001, a Cyrillic АВС,
// read as ABC, beside abc), naming that user and the case forms that look
// alike, or a right the
// catalogue does not hold (an empty catalogue: the one PrepareHospital
// puts in).
QString AddUserRefusal(Connection& conn, const NewUser& user);
// Why these rights cannot be given ("" when they can): a code the
// catalogue does not hold.
QString RightsRefusal(const QStringList& rights, const QStringList& catalogue);

// Adds a user of the department, active, with the rights given (the
// rights text and a build-file log line, as the rights editor writes
// them). The ID is stored trimmed and composed; names and position in
// upper case. Refuses what NewUserRefusal, SecretRefusal and
// AddUserRefusal refuse, with a DbError that says which; nothing is
// written then.
void AddUser(Connection& conn, const NewUser& user, HashCost cost = HashCost::Interactive);

// Gives a user of the department a new password and access code (the same
// refusals); an ID that names no user of the department is refused with
// NoUserOfTheDepartment(). A typed ID names a user by the rule of
// password/UserIds.h, here as at the login, and is refused where
// RequireUserOfTheDepartment refuses it; the user's ID as stored is
// returned.
QString SetUserSecrets(Connection& conn, const QString& id, const QString& password, const QString& accessCode,
                    HashCost cost = HashCost::Interactive);

// The department's users: "ID", "Name", "Status" ("active" or "disabled"),
// "Rights" (the saved rights text), by ID.
RowSet ListUsers(Connection& conn);

// A disabled user can no longer log in or validate a save. An ID is refused
// where RequireUserOfTheDepartment refuses it (no user of the department,
// several, or typed in another case and looking like another user's); the
// user's ID as stored is returned.
QString SetUserActive(Connection& conn, const QString& id, bool active);

// What the set-up says of an ID that is not one of the department's users.
QString NoUserOfTheDepartment(const QString& id);
// The stored ID of the department's user a typed ID names (the rule of
// password/UserIds.h); refuses with NoUserOfTheDepartment(), or that the ID
// names several users, or, typed in another case than stored, that it also
// looks like another user's ID (o001 and 0001 stored before the look-alike
// rule, O001 typed), naming both. Reads only.
QString RequireUserOfTheDepartment(Connection& conn, const QString& id);

// A password (the log-in's, the administration's) has at least this many
// characters. An access code, typed before every save, may be shorter.
inline constexpr int kMinimumPasswordLength = 8;
enum class SecretKind { Password, AccessCode };

// Why a secret cannot be stored ("" when it can): empty or blank once
// trimmed; holding a character its box does not take (a password: the
// login's and the administration gates'; an access code: the access-code
// dialog's, which drops the apostrophe; password/Typing.h), or more than
// the box takes; one of the demo's public secrets but for case or
// surrounding blanks; a password shorter than kMinimumPasswordLength
// characters; an access code with a blank at either end, which the
// dialog's check trims away. A secret that can be stored is stored as
// typed, a password's blanks included: each can be typed back.
QString SecretRefusal(const QString& secret, const QString& what, SecretKind kind);

} // namespace his::db::setup
