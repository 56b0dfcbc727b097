/*
 * Applies the hospital database's DDL and numbered migrations, and reports what exists. Each DDL
 * file is read from the program's resources, split by ddlStatements and rewritten where SQLite's
 * syntax differs. upgradeSchema runs the files of version 1 and of each later step, each step's
 * completion and its version row, all in one transaction. schemaVersion reads the highest version
 * recorded.
 */
#include "his/db/Schema.h"
#include "his/db/Migrations.h"

#include <QFile>
#include <QRegularExpression>
#include <vector>

namespace his::db {

using his::dbsetting::Engine;

namespace {

// version.sql first, then one file per schema in the order schemaNames gives.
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
    // Only a known schema name is put into the statement's text; any other throws before a query
    // is made.
    if (!schemaNames().contains(schema))
        throw DbError(QStringLiteral("%1 is not a schema of the hospital database.").arg(schema));
    if (conn.dialect().isSQLite())
        return !conn.query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND lower(name) = ?")
                               .arg(schema),
                           {table.toLower()})
                    .isEmpty();
    // The name is compared in lower case, as PostgreSQL folds an unquoted table name.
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
    for (const MigrationStep& step : MigrationSteps())
        files << step.files;
    return files;
}

QString blankCharacters()
{
    // Computed once, on the first call, by testing every character of the Basic Multilingual
    // Plane.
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
        // Only a line that is a comment as a whole is dropped; a "--" after code on a line stays
        // in the statement.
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
            // "CREATE INDEX ixA ON clinical_area.tbA" becomes "CREATE INDEX clinical_area.ixA ON
            // tbA": SQLite takes the schema on the index's name.
            stmt.replace(index, QStringLiteral("CREATE \\1INDEX \\3.\\2 ON \\4"));
            stmt.replace(byteOrder, QString());  // SQLite's own order is byte order
            // "(a, b) INCLUDE (c)" becomes "(a, b, c)".
            stmt.replace(carried, QStringLiteral(", "));
            if (const auto v = view.match(stmt); v.hasMatch()) {
                const QRegularExpression own(QStringLiteral("\\b%1\\.").arg(v.captured(1)),
                                             QRegularExpression::CaseInsensitiveOption);
                // The head up to AS is kept as matched; in the rest only the view's own schema
                // prefix is removed, so "FROM clinical_area.tbA" becomes "FROM tbA".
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
    // COALESCE gives 0 when the table exists but holds no row.
    return conn.scalar(QStringLiteral("SELECT COALESCE(MAX(Version), 0) FROM clinical_area.tbSchemaVersion")).toInt();
}

int latestSchemaVersion()
{
    const std::vector<MigrationStep>& steps = MigrationSteps();
    // Never below 1; the last step is taken as the highest, so MigrationSteps is read in version
    // order.
    return steps.empty() ? 1 : std::max(1, steps.back().version);
}

int upgradeSchema(Connection& conn, int upTo)
{
    const int found = schemaVersion(conn);
    // The tables (version 1) when there are none, then every step above
    // the version found.
    std::vector<MigrationStep> steps;
    if (found == 0)
        steps.push_back({1, versionOneFiles(), nullptr});
    for (const MigrationStep& step : MigrationSteps())
        if (step.version > found && step.version <= upTo)
            steps.push_back(step);
    if (steps.empty())
        return found;
    // Every step in one transaction: a step that fails leaves the database
    // as it was found, an empty one empty.
    conn.transaction([&] {
        // A SQLite schema is a file of its own, so only PostgreSQL gets its schemas created, and
        // only on an empty database.
        if (found == 0 && !conn.dialect().isSQLite())
            for (const QString& s : schemaNames())
                conn.exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS ") + s);
        for (const MigrationStep& step : steps) {
            for (const QString& file : step.files)
                for (const QString& stmt : ddlStatements(readSchemaFile(file), conn.engine()))
                    conn.exec(stmt);
            // A step's completion function, when it has one, runs after its DDL and before its
            // version is recorded.
            if (step.complete)
                step.complete(conn);
            conn.exec(QStringLiteral("INSERT INTO clinical_area.tbSchemaVersion (Version, AppliedAt) VALUES (?, ")
                          + conn.dialect().now() + u')',
                      {step.version});
        }
    });
    return steps.back().version;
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
        // information_schema lists the tables of every schema, so only the hospital's schemas are
        // kept; BASE TABLE leaves out views.
        const RowSet rs = conn.query(QStringLiteral(
            "SELECT table_schema, table_name FROM information_schema.tables WHERE table_type = 'BASE TABLE'"));
        for (int r = 0; r < rs.rowCount(); ++r)
            if (schemaNames().contains(rs.text(r, 0)))
                out << rs.text(r, 0) + u'.' + rs.text(r, 1).toLower();
    }
    // Sorted, with table names in lower case, so both engines give the same list for the same
    // tables.
    out.sort();
    return out;
}

} // namespace his::db
