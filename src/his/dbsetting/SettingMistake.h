#pragma once
// What the PostgreSQL client library refused on the workstation's side of a
// connection, before any server answered: a value of the setting it does not
// take, a file it was to read that cannot be used, the password file it
// passed over, a service it finds no definition of. Told as a mistake of
// the setting, never as a server that cannot be reached.
#include <QString>

namespace his::dbsetting {

struct ConnectionSetting;

// What is wrong, from the client library's message, in words that follow
// "The database setting SOURCE (TEXT) ": "gives sslmode the value
// "verify-ful", which is not one the client library takes (…)", "gives
// connect_timeout the value "abc", which is not a whole number", "cannot be
// used: the authority's certificate /etc/rehabmed/root.crt (sslrootcert)
// cannot be read by this user (mode 0600)", "asks for the service "ward",
// which no service file defines: the client library looked for it in
// /home/ana/.pg_service.conf (not there) and
// /etc/postgresql-common/pg_service.conf. …". A file is judged as this user
// reads it; the library's own words follow where they add to that. Empty
// when the message tells of none of these. Written as a message shows it
// (every text from outside Escaped, the command that closes a key file as
// it is typed), as are the two below: a message that holds it is shown as
// written (DbError::shownAsWritten).
QString SettingMistake(const QString& clientLibraryText, const ConnectionSetting& setting);

// Why the service files the client library reads the setting's service from
// (its `service`, else PGSERVICE) are not to be trusted, in words that follow
// "The database setting SOURCE (TEXT) ": a service file names the server and
// the database that a connection opens, so one that a user other than this
// one and root may change, make or replace (JudgeWhoMayChange) is refused
// before any connection, naming the file, what others may change and what
// closes it. Each file the library may read is judged (PGSERVICEFILE or
// ~/.pg_service.conf, then the system's pg_service.conf), there or not.
// Empty when no service is asked for or no such file is open to others.
QString ServiceFileProblem(const ConnectionSetting& setting);

// The value the setting's service (its `service`, else PGSERVICE) gives
// `keyword` in the service files, as the client library reads them: the
// section of the first file that defines the service, its first line of the
// keyword. Null when no service is asked for or it gives none.
QString ServiceValue(const ConnectionSetting& setting, const QString& keyword);

// Why the client library passed over the password file the connection would
// read (the setting's passfile, else PGPASSFILE, else ~/.pgpass) when no
// PGPASSWORD is set: other users may read or change it, it is not a file,
// this user cannot read it. Empty when it is not there or was read.
QString PasswordFileProblem(const ConnectionSetting& setting);

} // namespace his::dbsetting
