#include "his/db/ConnectionSetting.h"
#include "his/db/DbError.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>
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

// The spans [from, to) of the address that hold a secret: the password of
// the user part ("user:secret@") and the values of the secret parameters.
QList<QPair<int, int>> secretSpans(const QString& text)
{
    QList<QPair<int, int>> spans;
    if (!isPostgresAddress(text))
        return spans;
    const int authority = text.indexOf(QLatin1String("://")) + 3;
    int end = authority;
    while (end < text.size() && text[end] != u'@' && text[end] != u'/')
        ++end;
    if (end < text.size() && text[end] == u'@') {
        const int colon = text.indexOf(u':', authority);
        if (colon >= 0 && colon < end)
            spans.append({colon + 1, end});
    }
    const int query = text.indexOf(u'?', authority);
    if (query < 0)
        return spans;
    int from = query + 1;
    while (from <= text.size()) {
        int next = text.indexOf(u'&', from);
        if (next < 0)
            next = int(text.size());
        const int equals = text.indexOf(u'=', from);
        if (equals >= 0 && equals < next
            && isSecretParameter(QUrl::fromPercentEncoding(text.mid(from, equals - from).toUtf8())))
            spans.append({equals + 1, next});
        from = next + 1;
    }
    return spans;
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
    QString out = text;
    const auto spans = secretSpans(text);
    for (auto it = spans.crbegin(); it != spans.crend(); ++it)
        if (it->second > it->first)
            out.replace(it->first, it->second - it->first, kMask);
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
    if (!secretSpans(written).isEmpty())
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
