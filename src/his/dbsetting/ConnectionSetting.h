#pragma once
// Where the hospital database lives: REHABMED_DATABASE, else the settings
// file, else the embedded database in the user's data folder.
#include <QList>
#include <QPair>
#include <QString>

namespace his::dbsetting {

class SettingsFile;

enum class Engine { SQLite, PostgreSQL };

struct ConnectionSetting {
    Engine engine = Engine::SQLite;
    QString text;        // the setting as written, any password masked: safe to show and log
    // Where it was given, as messages name it after "the database setting":
    // "REHABMED_DATABASE", "\"connection\" in FILE", CommandLineSource();
    // "default" for the default folder.
    QString source;
    QString folder;      // SQLite: the folder that holds one file per database
    QString host;        // PostgreSQL: host name or socket folder
    int port = 5432;
    QString user;
    QString database;
    // PostgreSQL: every connection parameter the setting gives, as the
    // client library reads it from the address (host, port, dbname, user,
    // sslmode, sslrootcert, application_name …), in the library's order.
    QList<QPair<QString, QString>> parameters;

    bool isDefault() const { return source == QLatin1String("default"); }

    // Parses "sqlite:FOLDER" or "postgresql://user@host:port/dbname[?param=value&…]"
    // ("?host=/socket/folder" selects a unix socket). Every parameter
    // PostgreSQL's client library knows is honoured; an unknown one, a
    // password (or key password), or a text that is neither form is refused
    // with a DbError naming the setting, the password masked; a setting the
    // client library cannot read, or neither form, is shown with every value
    // masked, and of what the library says only a parameter's name is quoted.
    static ConnectionSetting parse(const QString& text, const QString& source);
    // REHABMED_DATABASE, else the settings file's, else the default folder.
    // The settings file is read whole before, once, whichever gives the
    // database (SettingsFile).
    static ConnectionSetting resolve(const SettingsFile& settings);
    // $XDG_DATA_HOME/rehabmed/database, ~/.local/share/rehabmed/database
    // when that is not set, empty or relative.
    static QString defaultFolder();
    // $XDG_CONFIG_HOME/rehabmed/rehabmed.ini, ~/.config/rehabmed/rehabmed.ini
    // when that is not set, empty or relative.
    static QString settingsFilePath();

    // PostgreSQL: the parameters the connection opens with, as the client
    // library's "key='value' …" text: the setting's own, then the program's
    // defaults for those it leaves out (a 10-second connect timeout, TCP
    // keepalives that notice a dead network within about a minute, the
    // program's name for the server's activity list).
    QString connectOptions() const;
};

// A setting's text with every password in it masked ("postgresql://rehab:*****@host/db"):
// the one masking routine, the only form of a setting that messages and the
// log show. It reads any text, well-formed or not; each rule is applied to
// the text as written and again with every percent-encoded ASCII character
// decoded, as the client library decodes it, and where the form leaves it
// open more is masked rather than less. A value the client library may read
// as a connection string of its own is judged by the same rules and masked
// whole when it holds a password.
QString MaskedSetting(const QString& text);
// The same with the database's name and every parameter's value masked too
// ("postgresql://rehab@host/*****?sslmode=*****&pasword=*****"): how a
// setting is shown that the client library could not read, whose misspelt
// keys may hold anything.
QString MaskedSettingValues(const QString& text);

// The source of a setting given on a tool's command line.
QString CommandLineSource();

} // namespace his::dbsetting
