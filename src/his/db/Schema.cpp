#include "his/db/Schema.h"
#include "his/db/HospitalTimeZone.h"
#include "his/db/procedures/password/UserIds.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <map>
#include <vector>

namespace his::db {

using his::dbsetting::Engine;

namespace {

// version -> resource path of each migration above 1
std::map<int, QString> migrations()
{
    std::map<int, QString> found;
    static const QRegularExpression re(QStringLiteral("^(\\d+)_.*\\.sql$"));
    QDirIterator it(QStringLiteral(":/schema/migrations"));
    while (it.hasNext()) {
        const QString path = it.next();
        const auto m = re.match(it.fileName());
        if (m.hasMatch())
            found[m.captured(1).toInt()] = path;
    }
    return found;
}

// What a migration leaves to the program, for the rows already stored: a
// value only the program can compute. Runs in the migration's transaction.
void completeMigration(Connection& conn, int version)
{
    if (version == 12 || version == 13)
        password::KeyUserIds(conn);  // each user's ID key
    // The hospital's time zone: the zone of the workstation that makes the
    // database or brings it up to this version, when it is a zone's name.
    if (version == 14 && TimeZoneRefusal(ProcessTimeZone()).isEmpty())
        StoreTimeZoneIfNone(conn, ProcessTimeZone());
}

QStringList versionOneFiles()
{
    QStringList files;
    files << QStringLiteral(":/schema/version.sql");
    for (const QString& s : schemaNames())
        files << QStringLiteral(":/schema/%1.sql").arg(s);
    return files;
}

// `{blanks}` as SQL: a text of the blank characters written in ASCII alone,
// so that the statement reads the same whatever the server's encoding
// (a character escape on PostgreSQL, char() on SQLite).
QString blanksInSql(Engine engine)
{
    QStringList codes;
    QString escaped;
    for (const QChar c : blankCharacters()) {
        codes << QString::number(c.unicode());
        escaped += QStringLiteral("\\u") + QString::number(c.unicode(), 16).rightJustified(4, u'0');
    }
    if (engine == Engine::SQLite)
        return QStringLiteral("char(%1)").arg(codes.join(QStringLiteral(", ")));
    return QStringLiteral("E'%1'").arg(escaped);
}

} // namespace

bool TableExists(Connection& conn, const QString& schema, const QString& table)
{
    if (!schemaNames().contains(schema))
        throw DbError(QStringLiteral("%1 is not a schema of the hospital database.").arg(schema));
    if (conn.dialect().isSQLite())
        return !conn.query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND lower(name) = ?")
                               .arg(schema),
                           {table.toLower()})
                    .isEmpty();
    return !conn.query(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = ? "
                                      "AND table_name = ?"),
                       {schema, table.toLower()})
                .isEmpty();
}

QString readSchemaFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("The schema file %1 is missing from the program.").arg(path));
    return QString::fromUtf8(f.readAll());
}

QStringList schemaFiles()
{
    QStringList files = versionOneFiles();
    for (const auto& [v, path] : migrations())
        files << path;
    return files;
}

QString blankCharacters()
{
    static const QString blanks = [] {
        QString found;
        for (char32_t c = 0; c <= 0xFFFF; ++c)
            if (QChar::isSpace(c))
                found += QChar(char16_t(c));
        return found;
    }();
    return blanks;
}

QStringList ddlStatements(const QString& text, Engine engine)
{
    QStringList lines;
    for (const QString& line : text.split(u'\n')) {
        if (line.trimmed().startsWith(QLatin1String("--")))
            continue;
        lines << line;
    }
    static const QRegularExpression index(
        QStringLiteral("CREATE\\s+(UNIQUE\\s+)?INDEX\\s+(\\w+)\\s+ON\\s+(\\w+)\\.(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression byteOrder(QStringLiteral("\\s+COLLATE\\s+\"C\""),
                                              QRegularExpression::CaseInsensitiveOption);
    // "(keys) INCLUDE (carried)": SQLite has no carried columns; they close the key instead.
    static const QRegularExpression carried(QStringLiteral("\\)\\s*INCLUDE\\s*\\("),
                                            QRegularExpression::CaseInsensitiveOption);
    // "CREATE VIEW schema.name AS …": a view of a SQLite file names its tables
    // without the file's name, which the file does not know when it is opened
    // on its own (and then refuses every statement).
    static const QRegularExpression view(QStringLiteral("^CREATE\\s+VIEW\\s+(\\w+)\\.\\w+\\s+AS\\s"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (QString stmt : lines.join(u'\n').split(u';')) {
        stmt = stmt.trimmed();
        if (stmt.isEmpty())
            continue;
        stmt.replace(QLatin1String("{blanks}"), blanksInSql(engine));
        if (engine == Engine::SQLite) {
            stmt.replace(index, QStringLiteral("CREATE \\1INDEX \\3.\\2 ON \\4"));
            stmt.replace(byteOrder, QString());  // SQLite's own order is byte order
            stmt.replace(carried, QStringLiteral(", "));
            if (const auto v = view.match(stmt); v.hasMatch()) {
                const QRegularExpression own(QStringLiteral("\\b%1\\.").arg(v.captured(1)),
                                             QRegularExpression::CaseInsensitiveOption);
                stmt = v.captured(0) + stmt.mid(v.capturedEnd(0)).replace(own, QString());
            }
        }
        out << stmt;
    }
    return out;
}

int schemaVersion(Connection& conn)
{
    if (!TableExists(conn, QStringLiteral("clinical_area"), QStringLiteral("tbSchemaVersion")))
        return 0;
    return conn.scalar(QStringLiteral("SELECT COALESCE(MAX(Version), 0) FROM clinical_area.tbSchemaVersion")).toInt();
}

int latestSchemaVersion()
{
    const auto m = migrations();
    return m.empty() ? 1 : std::max(1, m.rbegin()->first);
}

int upgradeSchema(Connection& conn, int upTo)
{
    const int found = schemaVersion(conn);
    std::vector<std::pair<int, QStringList>> steps;  // version reached -> its files
    if (found == 0)
        steps.emplace_back(1, versionOneFiles());
    for (const auto& [v, path] : migrations())
        if (v > found && v <= upTo)
            steps.emplace_back(v, QStringList{path});
    if (steps.empty())
        return found;
    // Every step in one transaction: a step that fails leaves the database
    // as it was found, an empty one empty.
    conn.transaction([&] {
        if (found == 0 && !conn.dialect().isSQLite())
            for (const QString& s : schemaNames())
                conn.exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + s);
        for (const auto& [to, files] : steps) {
            for (const QString& file : files)
                for (const QString& stmt : ddlStatements(readSchemaFile(file), conn.engine()))
                    conn.exec(stmt);
            completeMigration(conn, to);
            conn.exec(QStringLiteral("INSERT INTO clinical_area.tbSchemaVersion (Version, AppliedAt) VALUES (?, ")
                          + conn.dialect().now() + u')',
                      {to});
        }
    });
    return steps.back().first;
}

QStringList existingTables(Connection& conn)
{
    QStringList out;
    if (conn.dialect().isSQLite()) {
        for (const QString& s : schemaNames()) {
            const RowSet rs = conn.query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table'").arg(s));
            for (int r = 0; r < rs.rowCount(); ++r)
                out << s + u'.' + rs.text(r, 0).toLower();
        }
    } else {
        const RowSet rs = conn.query(QStringLiteral(
            "SELECT table_schema, table_name FROM information_schema.tables WHERE table_type = 'BASE TABLE'"));
        for (int r = 0; r < rs.rowCount(); ++r)
            if (schemaNames().contains(rs.text(r, 0)))
                out << rs.text(r, 0) + u'.' + rs.text(r, 1).toLower();
    }
    out.sort();
    return out;
}

} // namespace his::db
