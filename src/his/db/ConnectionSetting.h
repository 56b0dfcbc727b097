#pragma once
// Where the hospital database lives: REHABMED_DATABASE, else the settings
// file, else the embedded database in the user's data folder.
#include <QString>

namespace his::db {

enum class Engine { SQLite, PostgreSQL };

struct ConnectionSetting {
    Engine engine = Engine::SQLite;
    QString text;        // the setting as written
    QString source;      // "REHABMED_DATABASE", the settings file's path, or "default"
    QString folder;      // SQLite: the folder that holds one file per database
    QString host;        // PostgreSQL: host name or socket folder
    int port = 5432;
    QString user;
    QString database;

    bool isDefault() const { return source == QLatin1String("default"); }

    // Parses "sqlite:FOLDER" or "postgresql://user@host:port/dbname"
    // ("?host=/socket/folder" selects a unix socket). Throws DbError naming
    // the setting when the text is neither.
    static ConnectionSetting parse(const QString& text, const QString& source);
    static ConnectionSetting resolve();
    static QString defaultFolder();
    static QString settingsFilePath();
};

} // namespace his::db
