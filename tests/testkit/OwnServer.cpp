/*
 * Drives PostgreSQL's initdb and pg_ctl, and openssl, as child processes to make, start,
 * reconfigure and stop a cluster in a QTemporaryDir. The data sits in its "data" subfolder; the
 * log and unix socket sit in the folder itself. The constructor finds the binaries, makes the
 * cluster and starts it, recording any failure in m_missing instead of throwing. The destructor
 * stops the server only when m_missing is empty. Every tool runs through run(), which, as root,
 * runs the server's tools as postgres through runuser and keeps their output for failure messages.
 */
#include "testkit/OwnServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testkit {

namespace {

// A free TCP port on the loopback address.
int freePort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof a;
    int port = 0;
    // Binding to port 0 lets the kernel choose a free port, which getsockname reads back; 0 when
    // bind fails.
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
        && ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

} // namespace

OwnServer::OwnServer(const QString& superuser) : m_superuser(superuser)
{
    const QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // When several version folders hold an executable initdb, the one entryList lists last is
    // used.
    for (const QString& v : versions)
        if (QFileInfo(QStringLiteral("/usr/lib/postgresql/%1/bin/initdb").arg(v)).isExecutable())
            m_bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(v);
    if (m_bin.isEmpty()) {
        m_missing = QStringLiteral("no PostgreSQL server on this machine");
        return;
    }
    // The server refuses to run as root: then it runs as postgres.
    m_asPostgres = ::geteuid() == 0;
    // postgres must be able to create the data folder, socket and log inside the temporary folder,
    // which root created.
    if (m_asPostgres && !run(QStringLiteral("chown"), {QStringLiteral("postgres"), m_dir.path()}, false)) {
        m_missing = QStringLiteral("the folder cannot be given to the postgres user");
        return;
    }
    m_port = freePort();
    // -A trust lets every role connect without a password; --no-sync skips flushing the cluster to
    // disk.
    if (!server(QStringLiteral("initdb"), {QStringLiteral("-D"), data(), QStringLiteral("-A"), QStringLiteral("trust"),
                                           QStringLiteral("-U"), m_superuser, QStringLiteral("-E"),
                                           QStringLiteral("UTF8"), QStringLiteral("--no-sync")})
        || !start())
        m_missing = QStringLiteral("the test server did not start: ") + m_lastOutput;
}

OwnServer::~OwnServer()
{
    // Immediate mode stops without a checkpoint, which is enough for a cluster that is thrown away
    // with the folder.
    if (m_missing.isEmpty())
        server(QStringLiteral("pg_ctl"),
               {QStringLiteral("-D"), data(), QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("stop")});
}

QString OwnServer::setting(const QString& parameters, const QString& host) const
{
    return QStringLiteral("postgresql://%1@%2:%3/postgres%4")
        .arg(m_superuser, host)
        .arg(m_port)
        .arg(parameters.isEmpty() ? QString() : u'?' + parameters);
}

QString OwnServer::settingOf(const QString& database, bool throughSocket) const
{
    // The database name is percent-encoded, so "my db" becomes "my%20db"; the socket folder keeps
    // its slashes as the host parameter.
    const QString name = QString::fromLatin1(QUrl::toPercentEncoding(database));
    if (throughSocket)
        return QStringLiteral("postgresql://%1@/%2?host=%3&port=%4")
            .arg(m_superuser, name, QString::fromLatin1(QUrl::toPercentEncoding(m_dir.path(), "/")))
            .arg(m_port);
    return QStringLiteral("postgresql://%1@127.0.0.1:%2/%3").arg(m_superuser).arg(m_port).arg(name);
}

bool OwnServer::start(const QStringList& settings)
{
    // -k puts the socket in the temporary folder; fsync=off since the data is discarded. Extra
    // settings are joined with spaces into one -o string.
    QStringList options{QStringLiteral("-c listen_addresses=127.0.0.1"), QStringLiteral("-p %1").arg(m_port),
                        QStringLiteral("-k %1").arg(m_dir.path()), QStringLiteral("-c fsync=off")};
    for (const QString& s : settings)
        options << QStringLiteral("-c ") + s;
    // -w makes pg_ctl wait until the server accepts connections, so true means ready; -l writes
    // the server log to the folder's "log" file.
    return server(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data(), QStringLiteral("-l"), file(QStringLiteral("log")),
                                             QStringLiteral("-w"), QStringLiteral("-o"), options.join(u' '),
                                             QStringLiteral("start")});
}

bool OwnServer::stop()
{
    // Fast mode ends open sessions and shuts down cleanly; -w waits, so a following start finds
    // the data folder free.
    return server(QStringLiteral("pg_ctl"),
                  {QStringLiteral("-D"), data(), QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"),
                   QStringLiteral("stop")});
}

bool OwnServer::askPasswordOf(const QString& user)
{
    QFile hba(data() + QStringLiteral("/pg_hba.conf"));
    if (!hba.open(QIODevice::ReadOnly))
        return false;
    const QByteArray rest = hba.readAll();
    hba.close();
    if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // pg_hba.conf is read top to bottom and the first matching line wins, so the new line goes
    // first to take the user's TCP connections from initdb's trust lines.
    hba.write("host all " + user.toUtf8() + " 127.0.0.1/32 scram-sha-256\n" + rest);
    hba.close();
    // reload makes the server reread pg_hba.conf without a restart.
    return server(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data(), QStringLiteral("reload")});
}

bool OwnServer::makeCertificate(const QString& key, const QString& cert, const QString& name)
{
    // -nodes leaves the key unencrypted so the server reads it without a passphrase; the
    // subjectAltName lets a client that checks host names accept either `name` or 127.0.0.1.
    return run(QStringLiteral("openssl"),
               {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                QStringLiteral("-nodes"), QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert,
                QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=") + name,
                QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:%1,IP:127.0.0.1").arg(name)},
               false);
}

bool OwnServer::restartWithTls(const QString& key, const QString& cert)
{
    // The server refuses a key file that others can read, so it becomes 0600 first; it then goes
    // to postgres before the restart that loads it.
    return QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner) && giveToServer({key, cert})
           && stop()
           && start({QStringLiteral("ssl=on"), QStringLiteral("ssl_cert_file=") + cert,
                     QStringLiteral("ssl_key_file=") + key});
}

bool OwnServer::giveToServer(const QStringList& paths)
{
    // When not running as root the server runs as the test's own user and already owns the files.
    return !m_asPostgres || run(QStringLiteral("chown"), QStringList{QStringLiteral("postgres")} + paths, false);
}

bool OwnServer::run(const QString& program, const QStringList& args, bool asServer)
{
    QProcess p;
    if (asServer && m_asPostgres)
        p.start(QStringLiteral("runuser"),
                QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} + args);
    else
        p.start(program, args);
    // Waits up to 120 s; a timeout, crash or nonzero exit counts as failure. Standard error comes
    // first in the kept output.
    const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    m_lastOutput = QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
    return ok;
}

} // namespace testkit
