#pragma once
// The settings of a PostgreSQL session the program's SQL relies on.
//
// An administrator may give any setting a default on the server, the
// database or the role (postgresql.conf, ALTER DATABASE … SET, ALTER ROLE …
// SET). The rule: a setting that decides how the server reads the text of a
// statement (its literals, its names), how it writes a value and reads one
// back, what a transaction does and sees, which rows a statement reaches and
// which checks run, or how long a statement may wait, holds the program's
// value in every session the program opens, whatever the server, the database
// or the role carries. Each is given in the connection's start-up (libpq's
// `options`), where the client's value outranks every default, before the
// first statement runs (the Qt driver's own included); one a later server
// added is set as the session begins, where the server knows it. Two cannot
// be given so: a session that takes no changes (a standby, or
// default_transaction_read_only), and session_replication_role, which only a
// superuser may set; a connection that saves refuses them in words, naming
// the setting and where it is set. Every other setting changes how fast the
// server works, where it keeps rows, what it logs or its upkeep, not what a
// statement means or gives, and is left as the administrator set it.
//
// statement_timeout is none unless the program sets its command timeout
// (Connection::setCommandTimeout); the session's TimeZone is the hospital's
// clock (HospitalTimeZone.h). A connection pooler that refuses start-up
// options (PgBouncer without ignore_startup_parameters = options) refuses
// the program.
#include "his/dbsetting/ConnectionSetting.h"
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace his::db {

class Connection;

using SessionSetting = std::pair<QString, QString>;  // a setting's name and the program's value

// The settings given with the connection, with the program's values.
const std::vector<SessionSetting>& SettingsGivenAtConnect();
// Settings of the same kind a later server added: set as the session begins
// where the server knows them (a server that does not know one refuses a
// connection that gives it).
const std::vector<SessionSetting>& SettingsOfLaterServers();

// The options the client library would give a session besides the
// program's (the setting's own, else its service's, else PGOPTIONS), with
// where they come from in words ("the setting's options", "the options of
// the service ward", "PGOPTIONS"), by which a refusal names what set a
// setting there.
struct OwnOptions {
    QString text;
    QString source;
};

// The options the client library takes for `setting`: its own, else its
// service's, else PGOPTIONS (each read only when the one before gives none).
OwnOptions OptionsOf(const dbsetting::ConnectionSetting& setting);

// Where a setting's value comes from, in words, by pg_settings' `source`,
// and the command that takes it away ("" where none does: the server's own
// settings, the session's options); `optionsSource` names what gave the
// session its own options (OwnOptions::source).
struct Whence {
    QString where, lift;
};
Whence WhenceOf(const QString& source, const QString& setting, const QString& database, const QString& role,
                const QString& optionsSource);

// libpq's `options` for a session: `own`, then "-c NAME=VALUE" for each
// setting given at connect, which so outranks the same one in `own`. Own
// options ending in a backslash that nothing follows would take the space
// after them, and so swallow the program's first option (the server then
// refuses the one left over, or takes a value of the wrong setting): a
// DbError naming their source and `named` (the database's setting).
QString SessionOptions(const OwnOptions& own, const QString& named);

// How the program takes a setting that a database or a role may carry
// (every setting a user or a superuser may set), by its name and its
// category as pg_settings gives them in English.
enum class SettingTaken {
    Given,             // the program's value, at connect or as the session begins
    Checked,           // refused in words where the program cannot work under it
    LeftAsSet,         // changes how or where, not what: the administrator's
    NotYetJudged       // a setting this program does not know
};
SettingTaken HowTheProgramTakes(const QString& name, const QString& category);

// As the session begins, after the connection opened with SessionOptions:
// sets the settings of later servers, and, for a connection that saves,
// refuses a session that takes no changes, or whose
// session_replication_role is not "origin" and the role may not set it
// so, with a DbError naming the setting, where it is set and how its
// administrator lifts it. `named` names the database and its setting in the
// refusal, `optionsSource` what gave the session its own options
// (OwnOptions::source).
void TakeTheProgramsSettings(Connection& conn, bool saves, const QString& named, const QString& optionsSource);

} // namespace his::db
