/*
 * Runs a built command-line tool as a child process and turns a folder or database into text, so a
 * test can compare state before and after a run. tool pipes the whole input to the tool, closes
 * the pipe so the tool sees end of input, waits up to two minutes, and returns the exit code and
 * both output streams. snapshot and contents each build one sorted text of names and digests, so
 * two equal states give equal strings. contents uses the folder snapshot for an sqlite: setting
 * and otherwise queries PostgreSQL's catalog through a connection opened for reading.
 */
#include "tools_support.h"
#include "his/db/Connection.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <grp.h>
#include <unistd.h>

namespace toolstest {

ToolRun tool(const QString& name, const QStringList& args, const QString& folder, const QByteArray& input, RunAs user)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    // The switch to the other user happens only when the test runs as root; otherwise the tool
    // runs as the test's user even when AnotherUser is asked for.
    if (user == RunAs::AnotherUser && ::geteuid() == 0)
        p.setChildProcessModifier([] {
            constexpr uid_t kNobody = 65534;
            // Groups, then group ID, then user ID, because once the user ID is dropped the group
            // calls are no longer allowed; any failure exits with 127 so the tool never runs as
            // root.
            if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(127);
        });
    p.start(QStringLiteral(REHABMED_TOOLS_DIR "/") + name, args);
    EXPECT_TRUE(p.waitForStarted()) << name.toStdString();
    p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(120000)) << name.toStdString();
    // A crash or kill gives -1, which no exit code in 0..255 equals.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

std::string snapshot(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        files << f.fileName() + u' '
                     + QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex());
    }
    // Sorting by path keeps the text independent of the order the iterator yields files in.
    files.sort();
    return files.join(u'\n').toStdString();
}

std::string contents(const QString& setting)
{
    // mid(7) drops the seven characters of "sqlite:", so "sqlite:/tmp/x" gives "/tmp/x".
    if (setting.startsWith(QLatin1String("sqlite:")))
        return snapshot(setting.mid(7));
    auto conn = his::db::Connection::open(his::dbsetting::ConnectionSetting::parse(setting, QStringLiteral("test")),
                                          his::db::Connection::OpenFor::Reading);
    const platform::RowSet tables = conn->query(
        QStringLiteral("SELECT table_schema || '.' || table_name FROM information_schema.tables "
                       "WHERE table_schema NOT IN ('pg_catalog', 'information_schema') ORDER BY 1"));
    QStringList lines;
    // The backslash keeps LIKE from reading the underscore as any one character, so only names
    // starting with "pg_" are left out.
    const platform::RowSet schemas = conn->query(
        QStringLiteral("SELECT nspname FROM pg_namespace WHERE nspname NOT LIKE 'pg\\_%' "
                       "AND nspname NOT IN ('information_schema', 'public') ORDER BY 1"));
    for (int r = 0; r < schemas.rowCount(); ++r)
        lines << QStringLiteral("schema ") + schemas.text(r, 0);
    for (int r = 0; r < tables.rowCount(); ++r) {
        const QString table = tables.text(r, 0);
        // Rows are cast to text, sorted and joined before hashing, so their order on disk never
        // changes the digest; COALESCE gives an empty table a digest instead of NULL.
        lines << table + u' '
                     + conn->scalar(QStringLiteral("SELECT md5(COALESCE(string_agg(t::text, '|' ORDER BY t::text), '')) "
                                                   "FROM %1 t")
                                        .arg(table))
                           .toString();
    }
    return lines.join(u'\n').toStdString();
}

} // namespace toolstest
