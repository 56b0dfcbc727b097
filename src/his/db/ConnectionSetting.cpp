#include "his/db/ConnectionSetting.h"
#include "his/db/DbError.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

namespace his::db {

ConnectionSetting ConnectionSetting::parse(const QString& raw, const QString& source)
{
    ConnectionSetting s;
    s.text = raw.trimmed();
    s.source = source;
    const auto bad = [&](const QString& why) {
        return DbError(QStringLiteral("The database setting %1 (\"%2\") %3. Use sqlite:FOLDER or "
                                      "postgresql://user@host:port/dbname.")
                           .arg(source, s.text, why));
    };
    if (s.text.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) {
        s.engine = Engine::SQLite;
        s.folder = s.text.mid(7);
        if (s.folder.isEmpty())
            throw bad(QStringLiteral("names no folder"));
        s.folder = QDir(s.folder).absolutePath();
        return s;
    }
    if (s.text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
        || s.text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive)) {
        const QUrl url(s.text, QUrl::StrictMode);
        if (!url.isValid())
            throw bad(QStringLiteral("is not a valid address"));
        if (!url.password().isEmpty())
            throw bad(QStringLiteral("holds a password: keep it in the PostgreSQL password file or PGPASSWORD"));
        s.engine = Engine::PostgreSQL;
        s.user = url.userName();
        s.host = url.host();
        s.port = url.port(5432);
        s.database = url.path().mid(1);
        const QUrlQuery q(url);
        if (q.hasQueryItem(QStringLiteral("host")))
            s.host = q.queryItemValue(QStringLiteral("host"), QUrl::FullyDecoded);
        if (s.database.isEmpty())
            throw bad(QStringLiteral("names no database"));
        return s;
    }
    throw bad(QStringLiteral("is not understood"));
}

QString ConnectionSetting::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/rehabmed/database");
}

QString ConnectionSetting::settingsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/rehabmed/rehabmed.ini");
}

ConnectionSetting ConnectionSetting::resolve()
{
    const QString env = qEnvironmentVariable("REHABMED_DATABASE");
    if (!env.trimmed().isEmpty())
        return parse(env, QStringLiteral("REHABMED_DATABASE"));
    const QString file = settingsFilePath();
    if (QFile::exists(file)) {
        QSettings ini(file, QSettings::IniFormat);
        const QString value = ini.value(QStringLiteral("database/connection")).toString();
        if (!value.trimmed().isEmpty())
            return parse(value, QStringLiteral("\"connection\" in ") + file);
    }
    ConnectionSetting s = parse(QStringLiteral("sqlite:") + defaultFolder(), QStringLiteral("default"));
    s.source = QStringLiteral("default");
    return s;
}

} // namespace his::db
