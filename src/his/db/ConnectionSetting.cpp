#include "his/db/ConnectionSetting.h"
#include "his/db/SettingsFile.h"
#include "his/db/DbError.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QUrl>

#include <libpq-fe.h>

#include <memory>

namespace his::db {

namespace {

const QString kMask = QStringLiteral("*****");

bool isPostgresAddress(const QString& text)
{
    return text.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive)
           || text.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

// The parameters that hold a secret: never taken from a setting, never shown.
bool isSecretParameter(const QString& key)
{
    const QString k = key.toLower();
    return k == QLatin1String("password") || k == QLatin1String("sslpassword");
}

// Which characters of a setting may be part of a secret, whatever its form: a
// well-formed address, a mistyped one, or the client library's "key=value"
// words. Where the form leaves it open, more is masked rather than less.
struct SecretMask {
    QList<bool> masked;
    bool holdsSecret = false;  // a password is given, even an empty one
};

SecretMask findSecrets(const QString& text)
{
    SecretMask out;
    out.masked = QList<bool>(text.size(), false);
    const auto mask = [&](qsizetype from, qsizetype to) {
        out.holdsSecret = true;
        for (qsizetype i = from; i < to; ++i)
            out.masked[i] = true;
    };
    // The user part's password: from the first ':' after the scheme to the
    // '@' that ends the user part. The password itself may hold '/', '@' or
    // '?', so that '@' is the last one before the query, or, when there is
    // none there, the last one of all.
    static const QRegularExpression scheme(QStringLiteral("^\\s*[A-Za-z][A-Za-z0-9+.-]*:/+"));
    const QRegularExpressionMatch m = scheme.match(text);
    const qsizetype start = m.hasMatch() ? m.capturedEnd() : 0;
    const qsizetype query = text.indexOf(u'?', start);
    qsizetype at = query > start ? text.lastIndexOf(u'@', query - 1) : -1;
    if (at < start)
        at = text.lastIndexOf(u'@');
    if (at >= start) {
        const qsizetype colon = text.indexOf(u':', start);
        if (colon >= 0 && colon < at)
            mask(colon + 1, at);
    }
    // A secret parameter ("password=", "sslpassword=", in a query or as a
    // word, its name percent-encoded or not): its value and all that follows,
    // since a value written unquoted or unencoded may run on.
    static const QRegularExpression key(QStringLiteral("(?:^|[\\s?&])([A-Za-z0-9_%]+)\\s*="));
    for (auto it = key.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch k = it.next();
        if (isSecretParameter(QUrl::fromPercentEncoding(k.captured(1).toUtf8()))) {
            mask(k.capturedEnd(), text.size());
            break;
        }
    }
    return out;
}

// Quotes a value for the client library's "key='value'" form.
QString quoted(const QString& value)
{
    QString out = QStringLiteral("'");
    for (const QChar c : value) {
        if (c == u'\'' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out + u'\'';
}

struct OptionsFree {
    void operator()(PQconninfoOption* o) const { PQconninfoFree(o); }
};

// The program's values for what a setting leaves out. The keepalives are
// for TCP only (a unix socket ignores them): a server that vanishes from a
// dropped network is noticed after about a minute of silence instead of the
// system's two hours, so a statement waiting on it ends with an error.
const QList<QPair<QString, QString>>& programDefaults()
{
    static const QList<QPair<QString, QString>> defaults{
        {QStringLiteral("connect_timeout"), QStringLiteral("10")},
        {QStringLiteral("keepalives"), QStringLiteral("1")},
        {QStringLiteral("keepalives_idle"), QStringLiteral("30")},
        {QStringLiteral("keepalives_interval"), QStringLiteral("10")},
        {QStringLiteral("keepalives_count"), QStringLiteral("3")},
        {QStringLiteral("tcp_user_timeout"), QStringLiteral("60000")},
        {QStringLiteral("fallback_application_name"), QStringLiteral("rehabmed")},
    };
    return defaults;
}

} // namespace

QString MaskedSetting(const QString& text)
{
    const SecretMask secrets = findSecrets(text);
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!secrets.masked[i])
            out += text[i];
        else if (i == 0 || !secrets.masked[i - 1])
            out += kMask;
    }
    return out;
}

ConnectionSetting ConnectionSetting::parse(const QString& raw, const QString& source)
{
    ConnectionSetting s;
    const QString written = raw.trimmed();
    s.text = MaskedSetting(written);
    s.source = source;
    const auto bad = [&](const QString& why) {
        return DbError(QStringLiteral("The database setting %1 (\"%2\") %3. Use sqlite:FOLDER or "
                                      "postgresql://user@host:port/dbname.")
                           .arg(source, s.text, why));
    };
    if (written.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive)) {
        s.engine = Engine::SQLite;
        s.folder = written.mid(7);
        if (s.folder.isEmpty())
            throw bad(QStringLiteral("names no folder"));
        s.folder = QDir(s.folder).absolutePath();
        return s;
    }
    if (!isPostgresAddress(written))
        throw bad(QStringLiteral("is not understood"));
    // The password is refused before the address is read any further, so no
    // message (the client library's included) can carry it.
    if (findSecrets(written).holdsSecret)
        throw bad(QStringLiteral("holds a password: keep it in the PostgreSQL password file or PGPASSWORD"));
    s.engine = Engine::PostgreSQL;
    // The client library reads the scheme in lower case only.
    const QString address = written.section(u':', 0, 0).toLower() + written.mid(written.indexOf(u':'));
    char* error = nullptr;
    const std::unique_ptr<PQconninfoOption, OptionsFree> options(PQconninfoParse(address.toUtf8().constData(), &error));
    if (!options) {
        const QString why = error ? QString::fromUtf8(error).trimmed() : QStringLiteral("out of memory");
        PQfreemem(error);
        throw bad(QStringLiteral("is not understood by PostgreSQL: %1").arg(why));
    }
    for (const PQconninfoOption* o = options.get(); o->keyword; ++o) {
        if (!o->val || !*o->val)
            continue;
        const QString key = QString::fromUtf8(o->keyword);
        const QString value = QString::fromUtf8(o->val);
        if (isSecretParameter(key))
            throw bad(QStringLiteral("holds a password: keep it in the PostgreSQL password file or PGPASSWORD"));
        // The Qt driver splits its options at ";".
        if (value.contains(u';'))
            throw bad(QStringLiteral("gives %1 a value with \";\", which the connection cannot pass on").arg(key));
        s.parameters.append({key, value});
        if (key == QLatin1String("host"))
            s.host = value;
        else if (key == QLatin1String("user"))
            s.user = value;
        else if (key == QLatin1String("dbname"))
            s.database = value;
        else if (key == QLatin1String("port")) {
            bool ok = false;
            const int port = value.toInt(&ok);
            if (ok)
                s.port = port;
        }
    }
    if (s.database.isEmpty())
        throw bad(QStringLiteral("names no database"));
    return s;
}

QString ConnectionSetting::connectOptions() const
{
    QStringList out;
    const auto has = [&](const QString& key) {
        for (const auto& p : parameters)
            if (p.first == key)
                return true;
        return false;
    };
    for (const auto& p : parameters)
        out << p.first + u'=' + quoted(p.second);
    for (const auto& d : programDefaults())
        if (!has(d.first) && !(d.first == QLatin1String("fallback_application_name") && has(QStringLiteral("application_name"))))
            out << d.first + u'=' + quoted(d.second);
    return out.join(u' ');
}

QString ConnectionSetting::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/rehabmed/database");
}

QString ConnectionSetting::settingsFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/rehabmed/rehabmed.ini");
}

std::optional<ConnectionSetting> DatabaseSettingOfFile(const QString& file)
{
    if (!QFileInfo::exists(file))
        return std::nullopt;
    const auto refused = [&](const QString& why) {
        return DbError(QStringLiteral("The settings file %1 %2. The program's database is given there as\n"
                                      "[database]\nconnection=\"sqlite:FOLDER\" or "
                                      "connection=\"postgresql://user@host:port/dbname\"")
                           .arg(QDir::toNativeSeparators(file), why));
    };
    QFile raw(file);
    if (!raw.open(QIODevice::ReadOnly))
        throw refused(QStringLiteral("cannot be read (%1)").arg(raw.errorString()));
    // A settings file reads ";" as the start of a remark and drops the rest of
    // the line; the setting may hold none anyway.
    for (const QByteArray& line : raw.readAll().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0 && line.left(equals).trimmed().toLower() == "connection" && line.indexOf(';', equals) >= 0)
            throw refused(QStringLiteral("gives \"connection\" a value with \";\", which the file reads as the start of "
                                         "a remark and no database setting may hold"));
    }
    QSettings ini(file, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        throw refused(QStringLiteral("cannot be read as a settings file"));
    // The group and the key are taken whatever their case ("[Database]",
    // "Connection="), but only there, and only once.
    QStringList found, foundWritten;
    for (const QString& key : ini.allKeys()) {
        const qsizetype slash = key.lastIndexOf(u'/');
        const QString group = slash < 0 ? QString() : key.left(slash);
        const QString name = key.mid(slash + 1);
        const bool inDatabase = group.compare(QLatin1String("database"), Qt::CaseInsensitive) == 0;
        const bool isConnection = name.compare(QLatin1String("connection"), Qt::CaseInsensitive) == 0;
        const QString written = group.isEmpty() ? name : QStringLiteral("[%1] %2").arg(group, name);
        if (inDatabase && isConnection) {
            found << key;
            foundWritten << written;
        }
        else if (inDatabase)
            throw refused(QStringLiteral("holds \"%1\", which the program does not read").arg(written));
        else if (isConnection || name.compare(QLatin1String("database"), Qt::CaseInsensitive) == 0)
            throw refused(QStringLiteral("gives \"%1\" outside the [database] group").arg(written));
    }
    if (found.isEmpty())
        return std::nullopt;
    if (found.size() > 1)
        throw refused(QStringLiteral("gives the database twice (%1); keep one").arg(foundWritten.join(QStringLiteral(", "))));
    // A value with a comma that is not in quotes is read as a list: the
    // address is its parts joined again (a list of hosts is one address).
    const QVariant value = ini.value(found.first());
    const QString text = value.typeId() == QMetaType::QStringList ? value.toStringList().join(u',') : value.toString();
    if (text.trimmed().isEmpty())
        throw refused(QStringLiteral("gives \"%1\" no value").arg(foundWritten.first()));
    const QString source =
        QStringLiteral("\"%1\" in %2").arg(found.first().section(u'/', -1), QDir::toNativeSeparators(file));
    return ConnectionSetting::parse(text, source);
}

ConnectionSetting ConnectionSetting::resolve()
{
    const QString env = qEnvironmentVariable("REHABMED_DATABASE");
    if (!env.trimmed().isEmpty())
        return parse(env, QStringLiteral("REHABMED_DATABASE"));
    if (std::optional<ConnectionSetting> s = DatabaseSettingOfFile(settingsFilePath()))
        return *s;
    ConnectionSetting s = parse(QStringLiteral("sqlite:") + defaultFolder(), QStringLiteral("default"));
    s.source = QStringLiteral("default");
    return s;
}

} // namespace his::db
