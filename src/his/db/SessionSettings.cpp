#include "his/db/SessionSettings.h"
#include "his/db/Connection.h"
#include "his/dbsetting/SettingMistake.h"
#include "platform/text/Quoting.h"

namespace his::db {

using platform::text::SqlName;
using platform::text::SqlText;

const std::vector<SessionSetting>& SettingsGivenAtConnect()
{
    static const std::vector<SessionSetting> settings{
        // How a statement's text is read: a backslash in '…' is a backslash
        // (the program's patterns and LIKE escapes are written so, and the
        // Qt driver doubles backslashes in the values it writes into
        // statements by what it finds here when it connects), the names
        // its SQL leaves unqualified, = NULL as SQL has it, NULL in an array.
        {QStringLiteral("standard_conforming_strings"), QStringLiteral("on")},
        {QStringLiteral("escape_string_warning"), QStringLiteral("on")},
        {QStringLiteral("backslash_quote"), QStringLiteral("safe_encoding")},
        {QStringLiteral("search_path"), QStringLiteral("clinical_area,public")},
        {QStringLiteral("transform_null_equals"), QStringLiteral("off")},
        {QStringLiteral("array_nulls"), QStringLiteral("on")},
        // How values are written and read back: texts in UTF-8, dates in ISO
        // (month before day in a date typed with slashes), intervals and
        // floats whole, bytes as the driver asks for them when it connects,
        // names quoted only where they must be.
        {QStringLiteral("client_encoding"), QStringLiteral("UTF8")},
        {QStringLiteral("DateStyle"), QStringLiteral("ISO,MDY")},
        {QStringLiteral("IntervalStyle"), QStringLiteral("postgres")},
        {QStringLiteral("extra_float_digits"), QStringLiteral("1")},
        {QStringLiteral("bytea_output"), QStringLiteral("escape")},
        {QStringLiteral("xmlbinary"), QStringLiteral("base64")},
        {QStringLiteral("xmloption"), QStringLiteral("content")},
        {QStringLiteral("quote_all_identifiers"), QStringLiteral("off")},
        // What a transaction does and sees, which rows a statement reaches
        // and which checks run: the program's saves are written for read
        // committed, where a counter's row waits for the save before it.
        {QStringLiteral("default_transaction_isolation"), QStringLiteral("read committed")},
        {QStringLiteral("default_transaction_deferrable"), QStringLiteral("off")},
        {QStringLiteral("row_security"), QStringLiteral("on")},
        {QStringLiteral("check_function_bodies"), QStringLiteral("on")},
        {QStringLiteral("gin_fuzzy_search_limit"), QStringLiteral("0")},
        // How long a statement may wait: the program's command timeout
        // (Connection::setCommandTimeout) where it sets one, else none; an
        // error ends the statement, not the session.
        {QStringLiteral("statement_timeout"), QStringLiteral("0")},
        {QStringLiteral("lock_timeout"), QStringLiteral("0")},
        {QStringLiteral("idle_in_transaction_session_timeout"), QStringLiteral("0")},
        {QStringLiteral("exit_on_error"), QStringLiteral("off")},
        // What the server tells beside a result: warnings and errors.
        {QStringLiteral("client_min_messages"), QStringLiteral("warning")},
    };
    return settings;
}

const std::vector<SessionSetting>& SettingsOfLaterServers()
{
    static const std::vector<SessionSetting> settings{
        {QStringLiteral("restrict_nonsystem_relation_kind"), QString()},
        {QStringLiteral("transaction_timeout"), QStringLiteral("0")},
    };
    return settings;
}

namespace {

// A word of the server's command line: a blank or a backslash inside
// behind a backslash.
QString ServerWord(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c.isSpace() || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out;
}

// The settings the program checks, and those it leaves by name (the rest it
// leaves by their category, below).
const QStringList kChecked{QStringLiteral("default_transaction_read_only"), QStringLiteral("session_replication_role")};
const QStringList kLeftByName{
    // The session's clock is the opening's own rule (his/db/Opening).
    QStringLiteral("TimeZone"),
    // The server's words in the administrator's language: the program reads
    // an error by its code.
    QStringLiteral("lc_messages"),
    // The program formats no value through the server's locale, searches no
    // text, writes no zone's abbreviation, keeps no large object and relies
    // on no order that no ORDER BY gives.
    QStringLiteral("lc_monetary"), QStringLiteral("lc_numeric"), QStringLiteral("lc_time"),
    QStringLiteral("default_text_search_config"), QStringLiteral("timezone_abbreviations"),
    QStringLiteral("lo_compat_privileges"), QStringLiteral("synchronize_seqscans"),
    // Where and how rows are kept, and their upkeep.
    QStringLiteral("default_tablespace"), QStringLiteral("temp_tablespaces"), QStringLiteral("default_table_access_method"),
    QStringLiteral("default_toast_compression"), QStringLiteral("gin_pending_list_limit"),
    QStringLiteral("vacuum_failsafe_age"), QStringLiteral("vacuum_freeze_min_age"), QStringLiteral("vacuum_freeze_table_age"),
    QStringLiteral("vacuum_multixact_failsafe_age"), QStringLiteral("vacuum_multixact_freeze_min_age"),
    QStringLiteral("vacuum_multixact_freeze_table_age"),
    // Libraries the administrator loads.
    QStringLiteral("dynamic_library_path"),
    // A session the server ends while it is idle is made again at the next
    // action (Connection::reconnect).
    QStringLiteral("idle_session_timeout"),
    // A transaction's own, which each transaction takes anew from the
    // defaults above.
    QStringLiteral("transaction_isolation"), QStringLiteral("transaction_read_only"),
    QStringLiteral("transaction_deferrable"),
};
// Categories of how fast the server works, where it keeps what, what it
// logs and counts, how it writes its log and keeps connections, and the
// developer's switches.
const QStringList kLeftCategories{
    QStringLiteral("Query Tuning"),       QStringLiteral("Resource Usage"),
    QStringLiteral("Reporting and Logging"), QStringLiteral("Statistics"),
    QStringLiteral("Write-Ahead Log"),    QStringLiteral("Replication"),
    QStringLiteral("Connections and Authentication"), QStringLiteral("Lock Management"),
    QStringLiteral("File Locations"),     QStringLiteral("Developer Options"),
    QStringLiteral("Client Connection Defaults / Shared Library Preloading"),
};

bool holds(const std::vector<SessionSetting>& settings, const QString& name)
{
    for (const auto& [setting, value] : settings)
        if (setting.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

Whence WhenceOf(const QString& source, const QString& setting, const QString& database, const QString& role,
                const QString& optionsSource)
{
    if (source == QLatin1String("database"))
        return {QStringLiteral("set on the database %1").arg(database),
                QStringLiteral("ALTER DATABASE %1 RESET %2").arg(SqlName(database), setting)};
    if (source == QLatin1String("user"))
        return {QStringLiteral("set on the role %1").arg(role),
                QStringLiteral("ALTER ROLE %1 RESET %2").arg(SqlName(role), setting)};
    if (source == QLatin1String("database user"))
        return {QStringLiteral("set on the role %1 in the database %2").arg(role, database),
                QStringLiteral("ALTER ROLE %1 IN DATABASE %2 RESET %3").arg(SqlName(role), SqlName(database), setting)};
    if (source == QLatin1String("client"))
        return {QStringLiteral("given by %1").arg(optionsSource), QString()};
    return {QStringLiteral("set on the server (%1)").arg(source), QString()};
}

OwnOptions OptionsOf(const dbsetting::ConnectionSetting& setting)
{
    QString service = qEnvironmentVariable("PGSERVICE");
    for (const auto& [name, value] : setting.parameters) {
        if (name == QLatin1String("options"))
            return {value, QStringLiteral("the setting's options")};
        if (name == QLatin1String("service"))
            service = value;
    }
    const QString given = his::dbsetting::ServiceValue(setting, QStringLiteral("options"));
    if (!given.isNull())
        return {given, QStringLiteral("the options of the service %1").arg(service)};
    return {qEnvironmentVariable("PGOPTIONS"), QStringLiteral("PGOPTIONS")};
}

QString SessionOptions(const OwnOptions& own, const QString& named)
{
    // Trailing spaces are kept: after a backslash, one is part of the last
    // word.
    QStringList words;
    if (!own.text.trimmed().isEmpty())
        words << own.text;
    qsizetype backslashes = 0;
    while (backslashes < own.text.size() && own.text.at(own.text.size() - 1 - backslashes) == u'\\')
        ++backslashes;
    if (backslashes % 2 == 1)
        throw DbError(QStringLiteral("%1 (%2), the options of the connections to %3, ends in a backslash, which "
                                     "would join the program's own options to its last word. Remove the backslash, "
                                     "or write what it stands before.")
                          .arg(own.source, own.text, named),
                      QStringLiteral("08001"));
    for (const auto& [name, value] : SettingsGivenAtConnect())
        words << QStringLiteral("-c") << ServerWord(name + u'=' + value);
    return words.join(u' ');
}

SettingTaken HowTheProgramTakes(const QString& name, const QString& category)
{
    if (holds(SettingsGivenAtConnect(), name) || holds(SettingsOfLaterServers(), name))
        return SettingTaken::Given;
    if (kChecked.contains(name, Qt::CaseInsensitive))
        return SettingTaken::Checked;
    if (kLeftByName.contains(name, Qt::CaseInsensitive))
        return SettingTaken::LeftAsSet;
    for (const QString& left : kLeftCategories)
        if (category.startsWith(left))
            return SettingTaken::LeftAsSet;
    return SettingTaken::NotYetJudged;
}

void TakeTheProgramsSettings(Connection& conn, bool saves, const QString& named, const QString& optionsSource)
{
    QStringList later;
    for (const auto& [name, value] : SettingsOfLaterServers())
        later << QStringLiteral("(%1, %2)").arg(SqlText(name), SqlText(value));
    const RowSet session = conn.query(
        QStringLiteral(
            "SELECT pg_is_in_recovery() AS Standby, current_setting('transaction_read_only') AS ReadOnly, "
            "(SELECT source FROM pg_settings WHERE name = 'default_transaction_read_only') AS ReadOnlySource, "
            "current_setting('session_replication_role') AS ReplicationRole, "
            "(SELECT source FROM pg_settings WHERE name = 'session_replication_role') AS ReplicationRoleSource, "
            "current_database() AS DatabaseName, current_user AS RoleName, "
            "(SELECT COUNT(set_config(name, value, false)) FROM (VALUES %1) AS later(name, value) "
            "WHERE name IN (SELECT name FROM pg_settings)) AS LaterOnesSet")
            .arg(later.join(QStringLiteral(", "))));
    if (!saves)
        return;
    const QString database = session.text(0, QStringLiteral("DatabaseName"));
    const QString role = session.text(0, QStringLiteral("RoleName"));
    // What is wrong, then what lifts it: the administrator's command, or
    // for a standby another server.
    const auto refuse = [&](const QString& what, const QString& lift) {
        throw DbError(QStringLiteral("The database %1, named by %2, %3 The program saves to the hospital database and "
                                     "cannot work there. %4")
                          .arg(database, named, what, lift)
                          .trimmed(),
                      QStringLiteral("25006"));
    };
    const auto liftedBy = [](const QString& command) {
        return command.isEmpty() ? QString() : QStringLiteral("Its administrator lifts it with: %1;").arg(command);
    };
    if (session.value(0, QStringLiteral("Standby")).toBool())
        refuse(QStringLiteral("is on a standby server (in recovery), which takes no changes."),
               QStringLiteral("Name the primary server in the setting (among several hosts, "
                              "target_session_attrs=read-write picks it)."));
    if (session.text(0, QStringLiteral("ReadOnly")) == QLatin1String("on")) {
        const Whence w = WhenceOf(session.text(0, QStringLiteral("ReadOnlySource")),
                                QStringLiteral("default_transaction_read_only"), database, role, optionsSource);
        refuse(QStringLiteral("takes no changes: default_transaction_read_only is on, %1.").arg(w.where), liftedBy(w.lift));
    }
    if (session.text(0, QStringLiteral("ReplicationRole")) == QLatin1String("origin"))
        return;
    try {
        conn.query(QStringLiteral("SELECT set_config('session_replication_role', 'origin', false)"));
    } catch (const DbError&) {
        const QString value = session.text(0, QStringLiteral("ReplicationRole"));
        const Whence w = WhenceOf(session.text(0, QStringLiteral("ReplicationRoleSource")),
                                QStringLiteral("session_replication_role"), database, role, optionsSource);
        refuse(QStringLiteral("gives its sessions session_replication_role = %1, %2, under which the server fires no "
                              "trigger and checks no reference between tables, and the role %3 may not set it back: "
                              "saved records could not be kept whole.")
                   .arg(value, w.where, role),
               liftedBy(w.lift));
    }
}

} // namespace his::db
