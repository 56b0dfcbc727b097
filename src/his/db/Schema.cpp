#include "his/db/Schema.h"
#include "his/db/procedures/password/UserIds.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <map>

namespace his::db {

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
    if (version == 12)
        password::KeyUserIds(conn);  // each user's ID key
}

bool versionTableExists(Connection& conn)
{
    if (conn.dialect().isSQLite())
        return !conn.query(QStringLiteral("SELECT name FROM clinical_area.sqlite_master WHERE type = 'table' "
                                          "AND lower(name) = 'tbschemaversion'"))
                    .isEmpty();
    return !conn.query(QStringLiteral("SELECT 1 FROM information_schema.tables WHERE table_schema = 'clinical_area' "
                                      "AND table_name = 'tbschemaversion'"))
                .isEmpty();
}

QStringList versionOneFiles()
{
    QStringList files;
    files << QStringLiteral(":/schema/version.sql");
    for (const QString& s : schemaNames())
        files << QStringLiteral(":/schema/%1.sql").arg(s);
    return files;
}

} // namespace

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
        stmt.replace(QLatin1String("{blanks}"), u'\'' + blankCharacters() + u'\'');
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
    if (!versionTableExists(conn))
        return 0;
    return conn.scalar(QStringLiteral("SELECT COALESCE(MAX(Version), 0) FROM clinical_area.tbSchemaVersion")).toInt();
}

int latestSchemaVersion()
{
    const auto m = migrations();
    return m.empty() ? 1 : std::max(1, m.rbegin()->first);
}

int upgradeSchema(Connection& conn)
{
    int version = schemaVersion(conn);
    const auto apply = [&](int to, const QStringList& files) {
        conn.transaction([&] {
            for (const QString& file : files)
                for (const QString& stmt : ddlStatements(readSchemaFile(file), conn.engine()))
                    conn.exec(stmt);
            completeMigration(conn, to);
            conn.exec(QStringLiteral("INSERT INTO clinical_area.tbSchemaVersion (Version, AppliedAt) VALUES (?, ")
                          + conn.dialect().now() + u')',
                      {to});
        });
        version = to;
    };
    if (version == 0) {
        if (!conn.dialect().isSQLite())
            for (const QString& s : schemaNames())
                conn.exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + s);
        apply(1, versionOneFiles());
    }
    for (const auto& [v, path] : migrations())
        if (v > version)
            apply(v, {path});
    return version;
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
