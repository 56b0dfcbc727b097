#include "his/dbsetting/ConnectionSetting.h"

#include "his/dberror/DbError.h"
#include "his/dbsetting/SettingsFile.h"
#include "platform/data/FolderFromEnvironment.h"
#include "platform/text/Quoting.h"

#include <QDir>
#include <QStandardPaths>
#include <QRegularExpression>
#include <QUrl>

#include <libpq-fe.h>

#include <memory>

namespace his::dbsetting {

using his::db::DbError;
using platform::text::BackslashQuoted;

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

// The text from `from` on begins a port: digits, then the end of the host
// ("/", ",", "?") or of the text.
bool beginsPort(const QString& text, qsizetype from)
{
    qsizetype i = from;
    while (i < text.size() && text[i].isDigit() && i - from < 5)
        ++i;
    return i > from && (i == text.size() || text[i] == u'/' || text[i] == u',' || text[i] == u'?');
}

// Which characters of a setting may be part of a secret, whatever its form: a
// well-formed address, a mistyped one, or the client library's "key=value"
// words. Where the form leaves it open, more is masked rather than less.
// With `everyValue`, the database's name and every parameter's value are
// masked too: the form of a setting the client library could not read.
struct SecretMask {
    QList<bool> masked;
    bool holdsSecret = false;  // a password is given, even an empty one
};

SecretMask findSecrets(const QString& text, bool everyValue = false);

// Whether the client library may read a value as a connection string of its
// own: it reads the database's name so (dbname=, or an address's path) when
// it begins with an address's scheme or holds "=".
bool readAsConnectionString(const QString& value)
{
    return isPostgresAddress(value) || value.contains(u'=');
}

SecretMask findSecretsAsWritten(const QString& text, bool everyValue)
{
    SecretMask out;
    out.masked = QList<bool>(text.size(), false);
    const auto hide = [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            out.masked[i] = true;
    };
    const auto secret = [&](qsizetype from, qsizetype to) {
        out.holdsSecret = true;
        hide(from, to);
    };
    // The user part's password: from the first ':' after the scheme to the
    // '@' that ends the user part. The password itself may hold '/', '@' or
    // '?', so that '@' is the last one before the query, or, when there is
    // none there, the last one of all.
    static const QRegularExpression scheme(QStringLiteral("[A-Za-z][A-Za-z0-9+.-]*:/+"));
    const QRegularExpressionMatch m = scheme.match(text);
    const qsizetype start = m.hasMatch() ? m.capturedEnd() : 0;
    const qsizetype query = text.indexOf(u'?', start);
    qsizetype at = query > start ? text.lastIndexOf(u'@', query - 1) : -1;
    if (at < start)
        at = text.lastIndexOf(u'@');
    qsizetype hostFrom = start;  // where the host begins
    if (at >= start) {
        // A host in brackets (an IPv6 address) holds colons of its own.
        qsizetype from = start;
        if (text.mid(start, 1) == QLatin1String("[")) {
            const qsizetype close = text.indexOf(u']', start);
            if (close > start && close < at)
                from = close + 1;
        }
        const qsizetype colon = text.indexOf(u':', from);
        // Only an '@' in the query: when the colon begins a port and the
        // '@' stands in the value of a parameter ("…:5432/db?user=a@b"), it
        // is that value's, not the end of a user part.
        static const QRegularExpression parameter(QStringLiteral("^\\?[A-Za-z_][A-Za-z0-9_]*="));
        const bool inQueryValue = query >= start && at > query && colon >= 0 && colon < query
                                  && beginsPort(text, colon + 1)
                                  && parameter.match(text.mid(query, at - query)).hasMatch();
        if (colon >= 0 && colon < at && !inQueryValue) {
            secret(colon + 1, at);
            hostFrom = at + 1;
        } else if (!inQueryValue) {
            hostFrom = at + 1;
        }
    }
    // A secret parameter ("password=", "sslpassword=", in a query, as a
    // word, after a "/" or inside another value, its name and its "="
    // percent-encoded or not): its value and all that follows, since a value
    // written unquoted or unencoded may run on. A user name with a ':' in it
    // is a user part with a password.
    static const QRegularExpression key(
        QStringLiteral("(?:^|[\\s?&/'\"]|%(?:20|09|0A|26|3F|2F|27|22))([A-Za-z0-9_%]+?)\\s*(?:=|%3D)"),
        QRegularExpression::CaseInsensitiveOption);
    for (auto it = key.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch k = it.next();
        const QString name = QUrl::fromPercentEncoding(k.captured(1).toUtf8()).trimmed().toLower();
        if (isSecretParameter(name)) {
            secret(k.capturedEnd(), text.size());
            break;
        }
        if (name == QLatin1String("user")) {
            qsizetype end = k.capturedEnd();
            while (end < text.size() && text[end] != u'&' && !text[end].isSpace())
                ++end;
            if (QUrl::fromPercentEncoding(text.mid(k.capturedEnd(), end - k.capturedEnd()).toUtf8()).contains(u':')) {
                secret(k.capturedEnd(), text.size());
                break;
            }
        }
    }
    // A value the client library may read as a connection string of its
    // own, the database's name in the path or any parameter's value
    // ("…/hospital?dbname=postgresql%3A%2F%2Frehab%3APASSWORD%40…"), is
    // judged decoded by this same rule, and masked whole when it holds a
    // password. Which key a value belongs to is not asked: more is masked
    // rather than less. An embedded database's folder is no such value.
    const bool folder = m.captured().startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive);
    const qsizetype path = text.indexOf(u'/', hostFrom);
    const bool hasPath = m.hasMatch() && !folder && path >= 0 && (query < 0 || path < query);
    const auto judge = [&](qsizetype from, qsizetype to) {
        const QString value = QUrl::fromPercentEncoding(text.mid(from, to - from).toUtf8());
        if (readAsConnectionString(value) && findSecrets(value).holdsSecret)
            secret(from, to);
    };
    // Where each value after a "=" stands: up to a "&" or a blank.
    QList<std::pair<qsizetype, qsizetype>> values;
    for (qsizetype equals = text.indexOf(u'=', start); equals >= 0; equals = text.indexOf(u'=', equals + 1)) {
        qsizetype end = equals + 1;
        while (end < text.size() && text[end] != u'&' && !text[end].isSpace())
            ++end;
        values.append({equals + 1, end});
    }
    if (hasPath)
        judge(path + 1, query < 0 ? text.size() : query);
    if (!folder)
        for (const auto& [from, to] : values)
            judge(from, to);
    if (everyValue) {
        // The database's name (the path) and the value of every parameter.
        if (hasPath)
            hide(path + 1, query < 0 ? text.size() : query);
        for (const auto& [from, to] : values)
            hide(from, to);
        // A parameter of the query without "=" may be a value alone.
        for (qsizetype from = query; from >= start && from < text.size();) {
            qsizetype end = text.indexOf(u'&', from + 1);
            if (end < 0)
                end = text.size();
            if (!text.mid(from + 1, end - from - 1).contains(u'='))
                hide(from + 1, end);
            from = end;
        }
    }
    return out;
}

// The text with each percent-encoded ASCII character decoded, as the client
// library decodes a user, a host, a key or a value, and where each of its
// characters stands in the text as written.
struct Decoded {
    QString text;
    QList<qsizetype> from;  // per character of `text`, and one past its end
};

Decoded percentDecoded(const QString& written)
{
    Decoded out;
    const auto hex = [](QChar c) {
        return c.isDigit() ? c.unicode() - u'0'
               : (c >= u'a' && c <= u'f') ? c.unicode() - u'a' + 10
               : (c >= u'A' && c <= u'F') ? c.unicode() - u'A' + 10
                                          : -1;
    };
    for (qsizetype i = 0; i < written.size();) {
        out.from << i;
        if (written[i] == u'%' && i + 2 < written.size() && hex(written[i + 1]) >= 0 && hex(written[i + 2]) >= 0
            && hex(written[i + 1]) < 8) {
            out.text += QChar(hex(written[i + 1]) * 16 + hex(written[i + 2]));
            i += 3;
        } else {
            out.text += written[i++];
        }
    }
    out.from << written.size();
    return out;
}

// The secrets of the text as written and of the text decoded: an encoded
// colon, "@" or key hides nothing that the same text written plainly shows.
SecretMask findSecrets(const QString& text, bool everyValue)
{
    SecretMask out = findSecretsAsWritten(text, everyValue);
    const Decoded decoded = percentDecoded(text);
    if (decoded.text == text)
        return out;
    const SecretMask inner = findSecretsAsWritten(decoded.text, everyValue);
    out.holdsSecret = out.holdsSecret || inner.holdsSecret;
    for (qsizetype i = 0; i < decoded.text.size(); ++i)
        if (inner.masked[i])
            for (qsizetype w = decoded.from[i]; w < decoded.from[i + 1]; ++w)
                out.masked[w] = true;
    return out;
}

QString shown(const QString& text, const SecretMask& secrets)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!secrets.masked[i])
            out += text[i];
        else if (i == 0 || !secrets.masked[i - 1])
            out += kMask;
    }
    return out;
}

// The client library's reason for not reading a setting, with what it
// quotes of the setting masked: only a parameter's name is kept.
QString libraryReason(const QString& error)
{
    static const QRegularExpression unknownKey(QStringLiteral("^invalid URI query parameter: \"[A-Za-z0-9_]+\"$"));
    if (unknownKey.match(error).hasMatch())
        return error;
    // Each quoted text in turn, opening and closing quote paired from the
    // left; a single character (the "=" libpq looked for) stays.
    QString out;
    for (qsizetype at = 0; at < error.size();) {
        const qsizetype open = error.indexOf(u'"', at);
        const qsizetype close = open < 0 ? -1 : error.indexOf(u'"', open + 1);
        if (close < 0) {
            out += error.mid(at);
            break;
        }
        out += error.mid(at, open + 1 - at) + (close - open - 1 > 1 ? kMask : error.mid(open + 1, close - open - 1)) + u'"';
        at = close + 1;
    }
    return out;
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

QString MaskedSetting(const QString& text) { return shown(text, findSecrets(text)); }

QString MaskedSettingValues(const QString& text) { return shown(text, findSecrets(text, true)); }

QString CommandLineSource() { return QStringLiteral("given on the command line"); }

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
    if (!isPostgresAddress(written)) {
        s.text = MaskedSettingValues(written);
        throw bad(QStringLiteral("is not understood"));
    }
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
        const QString why = error ? libraryReason(QString::fromUtf8(error).trimmed()) : QStringLiteral("out of memory");
        PQfreemem(error);
        s.text = MaskedSettingValues(written);
        throw bad(QStringLiteral("is not understood by PostgreSQL: %1").arg(why));
    }
    for (const PQconninfoOption* o = options.get(); o->keyword; ++o) {
        if (!o->val || !*o->val)
            continue;
        const QString key = QString::fromUtf8(o->keyword);
        const QString value = QString::fromUtf8(o->val);
        // The database's name the client library reads as a connection
        // string of its own is judged as the library will read it.
        if (isSecretParameter(key)
            || (key == QLatin1String("dbname") && readAsConnectionString(value) && findSecrets(value).holdsSecret))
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
        out << p.first + u'=' + BackslashQuoted(p.second, u'\'');
    for (const auto& d : programDefaults())
        if (!has(d.first) && !(d.first == QLatin1String("fallback_application_name") && has(QStringLiteral("application_name"))))
            out << d.first + u'=' + BackslashQuoted(d.second, u'\'');
    return out.join(u' ');
}

namespace {

// A base folder of the user's files ($XDG_CONFIG_HOME, $XDG_DATA_HOME, or
// the one under the home folder when that is not set, or not absolute:
// FolderFromEnvironment.h).
QString userFolder(QStandardPaths::StandardLocation location, const QString& underHome)
{
    return platform::data::FolderFromEnvironment(QStandardPaths::writableLocation(location),
                                                 QDir::homePath() + underHome);
}

} // namespace

QString ConnectionSetting::defaultFolder()
{
    return userFolder(QStandardPaths::GenericDataLocation, QStringLiteral("/.local/share"))
           + QStringLiteral("/rehabmed/database");
}

QString ConnectionSetting::settingsFilePath()
{
    return userFolder(QStandardPaths::GenericConfigLocation, QStringLiteral("/.config"))
           + QStringLiteral("/rehabmed/rehabmed.ini");
}

ConnectionSetting ConnectionSetting::resolve(const SettingsFile& file)
{
    const QString env = qEnvironmentVariable("REHABMED_DATABASE");
    if (!env.trimmed().isEmpty())
        return parse(env, QStringLiteral("REHABMED_DATABASE"));
    if (std::optional<ConnectionSetting> s = DatabaseSettingOf(file))
        return *s;
    ConnectionSetting s = parse(QStringLiteral("sqlite:") + defaultFolder(), QStringLiteral("default"));
    s.source = QStringLiteral("default");
    return s;
}

} // namespace his::dbsetting
