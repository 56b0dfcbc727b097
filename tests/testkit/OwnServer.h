#pragma once
// A PostgreSQL server of the test's own: a cluster made by initdb in a
// temporary folder, listening on the loopback address at a free port of its
// own and on a unix socket in that folder (the shared test cluster listens
// on a socket only, and cannot be restarted under the other test programs).
// As root it runs as the system's postgres user; it trusts every role, its
// superuser "postgres" as the cluster ./dev makes, or another name given
// (initdb -U dba: a superuser that is no system user).
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testkit {

class OwnServer {
public:
    explicit OwnServer(const QString& superuser = QStringLiteral("postgres"));
    ~OwnServer();
    OwnServer(const OwnServer&) = delete;
    OwnServer& operator=(const OwnServer&) = delete;
    // Why the server is not there ("" when it runs).
    const QString& missing() const { return m_missing; }

    // The setting of this server's "postgres" database over TCP, as its superuser, with these parameters.
    QString setting(const QString& parameters = {}, const QString& host = QStringLiteral("127.0.0.1")) const;
    // The setting of a database of this server, over TCP or through its socket, as its superuser.
    QString settingOf(const QString& database, bool throughSocket) const;
    QString socketFolder() const { return m_dir.path(); }
    int port() const { return m_port; }
    QString file(const QString& name) const { return m_dir.filePath(name); }

    bool start(const QStringList& settings = {});
    bool stop();
    // The server asks `user` for a password over TCP (the others stay trusted).
    bool askPasswordOf(const QString& user);
    // A throw-away certificate of its own authority, for `name` and 127.0.0.1.
    bool makeCertificate(const QString& key, const QString& cert, const QString& name);
    // The server again, offering TLS with this key and certificate.
    bool restartWithTls(const QString& key, const QString& cert);
    // Makes files of the test's own the server's (a key it reads).
    bool giveToServer(const QStringList& paths);
    bool run(const QString& program, const QStringList& args, bool asServer);

private:
    QString data() const { return m_dir.filePath(QStringLiteral("data")); }
    bool server(const QString& tool, const QStringList& args) { return run(m_bin + u'/' + tool, args, true); }

    QTemporaryDir m_dir;
    QString m_superuser;
    QString m_bin;
    QString m_missing;
    QString m_lastOutput;
    bool m_asPostgres = false;
    int m_port = 0;
};

} // namespace testkit
