// A PostgreSQL server of the test's own on the loopback address (the shared
// test cluster listens on a unix socket only, and cannot be restarted under
// the other test programs): TLS as the setting asks, TCP keepalives, a
// connection that outlives a restart of the server, and one that a server
// ending every session does not keep connecting without end.
#include "his/db/Connection.h"
#include "platform/text/Quoting.h"
#include "testkit/Environment.h"
#include "testkit/FileSystemState.h"
#include "testkit/OwnServer.h"
#include "testkit/TestDatabase.h"
#include "testkit/TypedIntoShell.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDriver>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QThread>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/stat.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace his::db;
using namespace his::dbsetting;
using namespace platform::text;

namespace {

using testkit::OwnServer;

std::unique_ptr<Connection> openSetting(const QString& text)
{
    return Connection::open(ConnectionSetting::parse(text, QStringLiteral("REHABMED_DATABASE")));
}

using testkit::OpeningRefusal;

bool onTls(Connection& conn)
{
    return conn.scalar(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()")).toBool();
}

PGconn* handleOf(Connection& conn)
{
    return *static_cast<PGconn* const*>(conn.database().driver()->handle().constData());
}

int socketOption(Connection& conn, int level, int name)
{
    int value = -1;
    socklen_t n = sizeof value;
    ::getsockopt(PQsocket(handleOf(conn)), level, name, &value, &n);
    return value;
}

// A go-between on the loopback address in front of a server: it passes
// every session through as it is until it is told to end them, and then
// ends each new one at its first statement, as a server does that stops
// every session (FATAL, 57P01) the moment it is asked anything.
class SessionEndingProxy {
public:
    explicit SessionEndingProxy(int serverPort) : m_serverPort(serverPort)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (::bind(m_listener, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_listener, 16) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            return;
        m_port = ntohs(a.sin_port);
        m_accepting = std::thread([this] { accept(); });
    }
    ~SessionEndingProxy()
    {
        m_stopping = true;
        ::shutdown(m_listener, SHUT_RDWR);
        ::close(m_listener);
        m_accepting.join();
        endEverySession();
        for (std::thread& t : m_sessions)
            t.join();
    }
    int port() const { return m_port; }
    // From now on (or no longer), every new session ends at its first statement.
    void endNewSessions(bool end) { m_ending = end; }
    // Ends every session that runs now, as a server's restart does.
    void endEverySession()
    {
        std::lock_guard lock(m_mutex);
        for (const int s : m_open)
            ::shutdown(s, SHUT_RDWR);
    }
    // How many sessions began, and how many it ended at their first statement.
    int sessionsBegun() const { return m_begun; }
    int sessionsEnded() const { return m_ended; }

private:
    void accept()
    {
        while (!m_stopping) {
            const int client = ::accept(m_listener, nullptr, nullptr);
            if (client < 0)
                return;
            const int server = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(quint16(m_serverPort));
            if (::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
                ::close(client);
                ::close(server);
                continue;
            }
            ++m_begun;
            std::lock_guard lock(m_mutex);
            m_open << client << server;
            m_sessions.emplace_back([this, client, server] { pass(client, server); });
        }
    }
    // Reads exactly n bytes.
    static bool readAll(int s, char* to, size_t n)
    {
        while (n > 0) {
            const ssize_t got = ::read(s, to, n);
            if (got <= 0)
                return false;
            to += got;
            n -= size_t(got);
        }
        return true;
    }
    static bool writeAll(int s, const char* from, size_t n)
    {
        while (n > 0) {
            const ssize_t put = ::write(s, from, n);
            if (put <= 0)
                return false;
            from += put;
            n -= size_t(put);
        }
        return true;
    }
    // The client's messages, read one by one (the start-up message has no
    // type byte, the rest do), and the server's bytes as they come.
    void pass(int client, int server)
    {
        bool started = false;
        for (;;) {
            pollfd both[2]{{client, POLLIN, 0}, {server, POLLIN, 0}};
            if (::poll(both, 2, -1) <= 0)
                break;
            if (both[1].revents) {
                char buffer[8192];
                const ssize_t got = ::read(server, buffer, sizeof buffer);
                if (got <= 0 || !writeAll(client, buffer, size_t(got)))
                    break;
            }
            if (!both[0].revents)
                continue;
            char type = 0;
            if (started && !readAll(client, &type, 1))
                break;
            quint32 length = 0;
            if (!readAll(client, reinterpret_cast<char*>(&length), 4))
                break;
            length = ntohl(length);
            QByteArray body(int(length) - 4, '\0');
            if (length < 4 || !readAll(client, body.data(), size_t(body.size())))
                break;
            if (started && m_ending && (type == 'Q' || type == 'P')) {
                ++m_ended;
                const QByteArray fields = QByteArrayLiteral("SFATAL") + '\0' + QByteArrayLiteral("VFATAL") + '\0'
                                          + QByteArrayLiteral("C57P01") + '\0'
                                          + QByteArrayLiteral("Mterminating connection due to administrator command")
                                          + '\0' + '\0';
                const quint32 size = htonl(quint32(fields.size() + 4));
                writeAll(client, "E", 1);
                writeAll(client, reinterpret_cast<const char*>(&size), 4);
                writeAll(client, fields.constData(), size_t(fields.size()));
                break;
            }
            const quint32 size = htonl(length);
            if ((started && !writeAll(server, &type, 1)) || !writeAll(server, reinterpret_cast<const char*>(&size), 4)
                || !writeAll(server, body.constData(), size_t(body.size())))
                break;
            started = true;
        }
        std::lock_guard lock(m_mutex);
        m_open.removeAll(client);
        m_open.removeAll(server);
        ::close(client);
        ::close(server);
    }

    int m_serverPort;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_ending{false}, m_stopping{false};
    std::atomic<int> m_begun{0}, m_ended{0};
    std::mutex m_mutex;
    QList<int> m_open;
    std::thread m_accepting;
    std::vector<std::thread> m_sessions;
};

class PgServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server.missing().isEmpty())
            GTEST_SKIP() << server.missing().toStdString();
    }
    // The server again, offering TLS with a throw-away certificate for
    // localhost (server.key and server.crt of its folder); false when no
    // openssl command is there to make one.
    bool offerTls()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
            return false;
        const QString key = server.file(QStringLiteral("server.key"));
        const QString cert = server.file(QStringLiteral("server.crt"));
        EXPECT_TRUE(server.makeCertificate(key, cert, QStringLiteral("localhost")));
        EXPECT_TRUE(server.restartWithTls(key, cert));
        return true;
    }
    OwnServer server;
};

TEST_F(PgServer, TlsIsHadExactlyAsTheSettingAsks)
{
    // A server without TLS: a setting that requires it is refused.
    for (const char* mode : {"require", "verify-full"}) {
        const QString message = OpeningRefusal(server.setting(QStringLiteral("sslmode=") + QLatin1String(mode)));
        EXPECT_TRUE(message.contains(QStringLiteral("SSL"))) << mode << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("REHABMED_DATABASE"))) << message.toStdString();
    }
    EXPECT_FALSE(onTls(*openSetting(server.setting(QStringLiteral("sslmode=prefer")))));

    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        GTEST_SKIP() << "no openssl command to make a certificate with";
    const QString key = server.file(QStringLiteral("server.key"));
    const QString cert = server.file(QStringLiteral("server.crt"));
    const QString otherKey = server.file(QStringLiteral("other.key"));
    const QString otherCert = server.file(QStringLiteral("other.crt"));
    ASSERT_TRUE(server.makeCertificate(key, cert, QStringLiteral("localhost")));
    ASSERT_TRUE(server.makeCertificate(otherKey, otherCert, QStringLiteral("elsewhere")));
    ASSERT_TRUE(server.restartWithTls(key, cert));

    EXPECT_TRUE(onTls(*openSetting(server.setting(QStringLiteral("sslmode=require")))));
    // verify-full checks the server's certificate against the root given
    // and its name against the host: the throw-away certificate is its own root.
    EXPECT_TRUE(onTls(*openSetting(server.setting(QStringLiteral("sslmode=verify-full&sslrootcert=") + cert))));
    EXPECT_TRUE(onTls(*openSetting(server.setting(QStringLiteral("sslmode=verify-full&sslrootcert=") + cert,
                                                  QStringLiteral("localhost")))));
    // A certificate that fails the check is told as what the server answered.
    const QString stranger =
        OpeningRefusal(server.setting(QStringLiteral("sslmode=verify-full&sslrootcert=") + otherCert));
    EXPECT_TRUE(stranger.contains(QStringLiteral("did not sign"))) << stranger.toStdString();
    const QString otherName = OpeningRefusal(server.setting(
        QStringLiteral("hostaddr=127.0.0.1&sslmode=verify-full&sslrootcert=") + cert, QStringLiteral("dbserver")));
    EXPECT_TRUE(otherName.contains(QStringLiteral("does not name the host"))) << otherName.toStdString();
    for (const QString& m : {stranger, otherName}) {
        EXPECT_FALSE(m.contains(QStringLiteral("Cannot reach"))) << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("REHABMED_DATABASE"))) << m.toStdString();
    }
    EXPECT_FALSE(onTls(*openSetting(server.setting(QStringLiteral("sslmode=disable")))));
}

// A wrong or missing password is told as the server's answer, not as a
// server that cannot be reached.
TEST_F(PgServer, ARefusedLogInIsToldAsTheServersAnswer)
{
    openSetting(server.setting())->exec(QStringLiteral("CREATE ROLE rehab LOGIN PASSWORD 'Right-pass-1'"));
    ASSERT_TRUE(server.askPasswordOf(QStringLiteral("rehab")));
    const QString setting = server.setting().replace(QStringLiteral("postgres@"), QStringLiteral("rehab@"));
    testkit::Environment env{{"PGPASSFILE", server.file(QStringLiteral("no-such-pgpass"))},
                             {"PGPASSWORD", QStringLiteral("Wrong-pass-1")}};
    // Until the server has read its new pg_hba.conf (a bounded wait, not a measure).
    QString wrong;
    for (int i = 0; i < 200 && (wrong = OpeningRefusal(setting)).isEmpty(); ++i)
        QThread::msleep(10);
    EXPECT_TRUE(wrong.contains(QStringLiteral("refused the password"))) << wrong.toStdString();
    env.set("PGPASSWORD", QString());
    const QString none = OpeningRefusal(setting);
    EXPECT_TRUE(none.contains(QStringLiteral("none was found"))) << none.toStdString();
    for (const QString& m : {wrong, none}) {
        EXPECT_FALSE(m.contains(QStringLiteral("Cannot reach"))) << m.toStdString();
        EXPECT_TRUE(m.contains(QStringLiteral("REHABMED_DATABASE"))) << m.toStdString();
        EXPECT_FALSE(m.contains(QStringLiteral("Wrong-pass-1"))) << m.toStdString();
    }
    // A password file other users can read is passed over by the client
    // library (which says so on stderr alone); the message says why.
    const QString passwords = server.file(QStringLiteral("pgpass"));
    {
        QFile f(passwords);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("*:*:*:rehab:Right-pass-1\n");
    }
    ::chmod(QFile::encodeName(passwords).constData(), 0644);
    env.set("PGPASSFILE", passwords);
    const QString ignored = OpeningRefusal(setting);
    EXPECT_TRUE(ignored.contains(QStringLiteral("none was found: the password file %1 is ignored because other users "
                                                "can read it (mode 0644)").arg(passwords)))
        << ignored.toStdString();
    EXPECT_FALSE(ignored.contains(QStringLiteral("Cannot reach"))) << ignored.toStdString();
    ::chmod(QFile::encodeName(passwords).constData(), 0600);
    EXPECT_TRUE(OpeningRefusal(setting).isEmpty()) << OpeningRefusal(setting).toStdString();
    env.set("PGPASSFILE", server.file(QStringLiteral("no-such-pgpass")));

    env.set("PGPASSWORD", QStringLiteral("Right-pass-1"));
    EXPECT_TRUE(OpeningRefusal(setting).isEmpty()) << OpeningRefusal(setting).toStdString();
}

// A value the client library does not take, or a file of the TLS connection
// that cannot be used, is told as a mistake of the setting, naming the
// parameter and what is wrong with it, never as a server that cannot be
// reached.
TEST_F(PgServer, ASettingMistakeIsToldAsTheSettingsNotAsAnUnreachableServer)
{
    if (!offerTls())
        GTEST_SKIP() << "no openssl command to make a certificate with";
    const QString cert = server.file(QStringLiteral("server.crt"));

    // The workstation's files, in a folder every user may open.
    QTemporaryDir files;
    ASSERT_TRUE(QFile::setPermissions(files.path(), QFile::permissions(files.path()) | QFileDevice::ExeOther
                                                        | QFileDevice::ReadOther));
    const auto place = [&](const QString& name, const QByteArray& bytes, mode_t mode) {
        const QString path = files.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        f.close();
        ::chmod(QFile::encodeName(path).constData(), mode);
        return path;
    };
    QFile certificate(cert);
    ASSERT_TRUE(certificate.open(QIODevice::ReadOnly));
    const QByteArray pem = certificate.readAll();
    const QString root = place(QStringLiteral("root.crt"), pem, 0644);
    const QString notes = place(QStringLiteral("notes.txt"), "the department's certificate\n", 0644);
    // Closed to the user the program runs as: as root the case runs as
    // another user, for whom the owner's bits are closed.
    const bool asRoot = ::geteuid() == 0;
    const QString closed = place(QStringLiteral("closed-root.crt"), pem, asRoot ? 0600 : 0000);

    const struct {
        QString parameters;
        QStringList mentions;
        bool asAnotherUser = false;
    } cases[] = {
        {QStringLiteral("sslmode=verify-ful"),
         {QStringLiteral("gives sslmode the value \"verify-ful\", which is not one the client library takes"),
          QStringLiteral("verify-full")}},
        {QStringLiteral("connect_timeout=abc"),
         {QStringLiteral("gives connect_timeout the value \"abc\", which is not a whole number")}},
        {QStringLiteral("keepalives_idle=soon"),
         {QStringLiteral("gives keepalives_idle the value \"soon\", which is not a whole number")}},
        {QStringLiteral("target_session_attrs=writable"),
         {QStringLiteral("gives target_session_attrs the value \"writable\", which is not one")}},
        {QStringLiteral("port=99999"), {QStringLiteral("gives the port \"99999\", which is not a port number")}},
        {QStringLiteral("hostaddr=dbserver"), {QStringLiteral("gives hostaddr the value \"dbserver\", which is not a network address")}},
        {QStringLiteral("sslmode=verify-full&sslrootcert=") + notes,
         {QStringLiteral("the authority's certificate %1 (sslrootcert) is not a certificate").arg(notes)}},
        {QStringLiteral("sslmode=verify-full&sslrootcert=") + closed,
         {QStringLiteral("the authority's certificate %1 (sslrootcert) cannot be read by this user (mode %2)")
              .arg(closed, asRoot ? QStringLiteral("0600") : QStringLiteral("0000"))},
         true},
        {QStringLiteral("sslmode=require&sslcert=%1&sslkey=%1").arg(notes),
         {QStringLiteral("the workstation's certificate %1 (sslcert) is not a certificate").arg(notes)}},
        {QStringLiteral("sslmode=require&sslcert=%1&sslkey=%2").arg(root, notes),
         {QStringLiteral("the workstation's private key %1 (sslkey) can be read by other users (mode 0644)").arg(notes)}},
        {QStringLiteral("sslmode=require&sslcert=%1&sslkey=%2").arg(root, files.filePath(QStringLiteral("none.key"))),
         {QStringLiteral("the workstation's private key %1 (sslkey) does not exist").arg(files.filePath(QStringLiteral("none.key")))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters.toStdString());
        QString message;
        {
            std::optional<testkit::AsAnotherUser> user;
            if (c.asAnotherUser)
                user.emplace();
            message = OpeningRefusal(server.setting(c.parameters));
        }
        EXPECT_TRUE(message.startsWith(QStringLiteral("The database setting REHABMED_DATABASE ("))) << message.toStdString();
        for (const QString& m : c.mentions)
            EXPECT_TRUE(message.contains(m)) << message.toStdString() << "\nlacks: " << m.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("Cannot reach"))) << message.toStdString();
    }
    // The same files, usable, connect.
    EXPECT_TRUE(OpeningRefusal(server.setting(QStringLiteral("sslmode=verify-full&sslrootcert=") + root)).isEmpty());
}

// The command a refusal gives to make a password file or the workstation's
// private key its owner's alone, typed as shown (the start's and the
// set-up's message) into bash and into sh, does so and lets the next
// connection through, whatever the file's name: in a folder whose name a
// shell would read a backslash, a quote or a variable in, holding a
// character a message shows by its code, or a name of the folder the
// program runs in that begins with "-".
TEST_F(PgServer, TheCommandThatMakesAPasswordFileOrAKeyTheOwnersAloneDoesSoAsShown)
{
    if (!offerTls())
        GTEST_SKIP() << "no openssl command to make a certificate with";
    const QString key = server.file(QStringLiteral("server.key"));
    const QString cert = server.file(QStringLiteral("server.crt"));
    openSetting(server.setting())->exec(QStringLiteral("CREATE ROLE rehab LOGIN PASSWORD 'Right-pass-1'"));
    ASSERT_TRUE(server.askPasswordOf(QStringLiteral("rehab")));
    QFile keyFile(key);
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    const QByteArray keyBytes = keyFile.readAll();
    const auto encoded = [](const QString& path) { return QString::fromLatin1(QUrl::toPercentEncoding(path, "/")); };

    QTemporaryDir odd(QDir::tempPath() + QStringLiteral("/a\\b 'x' $y\u200B-XXXXXX"));
    ASSERT_TRUE(odd.isValid());
    // The program runs in the odd folder, where a relative name is found.
    const QString before = QDir::currentPath();
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    ASSERT_TRUE(QDir::setCurrent(odd.path()));
    testkit::Environment env{{"PGPASSWORD", QString()}};
    const QString asRehab = server.setting().replace(QStringLiteral("postgres@"), QStringLiteral("rehab@"));
    const struct {
        const char* why;
        QString file;  // as the setting or PGPASSFILE names it
        bool key;
    } cases[] = {
        {"a password file in the odd folder", odd.filePath(QStringLiteral("pgpass")), false},
        {"a password file whose relative name begins with -", QStringLiteral("-pgpass"), false},
        {"a key in the odd folder", odd.filePath(QStringLiteral("client.key")), true},
        {"a key whose relative name begins with -", QStringLiteral("-client.key"), true},
    };
    for (const char* shell : {"bash", "sh"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(shell) + ": " + c.why);
            {
                QFile f(c.file);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(c.key ? keyBytes : QByteArray("*:*:*:rehab:Right-pass-1\n"));
            }
            ::chmod(QFile::encodeName(c.file).constData(), 0644);
            env.set("PGPASSFILE", c.key ? server.file(QStringLiteral("no-such-pgpass")) : c.file);
            const QString setting =
                c.key ? server.setting(QStringLiteral("sslmode=require&sslcert=%1&sslkey=%2").arg(encoded(cert), encoded(c.file)))
                      : asRehab;
            const QString told = OpeningRefusal(setting);
            // The command closes its sentence: the words from "chmod" to the full stop.
            const qsizetype from = told.indexOf(QStringLiteral("chmod 600 "));
            ASSERT_GE(from, 0) << told.toStdString();
            const qsizetype to = c.key ? told.size() - 1 : told.indexOf(QStringLiteral(". The client library said:"), from);
            ASSERT_GT(to, from) << told.toStdString();
            const QString command = told.mid(from, to - from);
            EXPECT_EQ(command, QStringLiteral("chmod 600 ") + ShellPath(c.file)) << told.toStdString();
            EXPECT_FALSE(told.contains(QChar(0x200B))) << "shown raw: " << told.toStdString();
            const testkit::ShellRun run = testkit::TypedInto(QLatin1String(shell), command, {}, odd.path());
            EXPECT_EQ(run.status, 0) << command.toStdString() << "\n" << run.said().toStdString();
            struct stat st {};
            ASSERT_EQ(::stat(QFile::encodeName(c.file).constData(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0600u) << command.toStdString();
            EXPECT_EQ(OpeningRefusal(setting), QString()) << command.toStdString();
            QFile::remove(c.file);
        }
    }
}

TEST_F(PgServer, TcpKeepalivesNoticeADeadNetworkWithinAMinute)
{
    auto conn = openSetting(server.setting());
    EXPECT_EQ(socketOption(*conn, SOL_SOCKET, SO_KEEPALIVE), 1);
    EXPECT_EQ(socketOption(*conn, IPPROTO_TCP, TCP_KEEPIDLE), 30);
    EXPECT_EQ(socketOption(*conn, IPPROTO_TCP, TCP_KEEPINTVL), 10);
    EXPECT_EQ(socketOption(*conn, IPPROTO_TCP, TCP_KEEPCNT), 3);
    auto own = openSetting(server.setting(QStringLiteral("keepalives_idle=12")));
    EXPECT_EQ(socketOption(*own, IPPROTO_TCP, TCP_KEEPIDLE), 12);
}

TEST_F(PgServer, AfterARestartTheNextActionConnectsAgain)
{
    auto conn = openSetting(server.setting());
    conn->setCommandTimeout(120);
    conn->exec(QStringLiteral("CREATE TABLE saved (n INTEGER)"));
    const QVariant before = conn->scalar(QStringLiteral("SELECT pg_backend_pid()"));
    const auto count = [&] { return conn->scalar(QStringLiteral("SELECT COUNT(*) FROM saved")).toInt(); };

    ASSERT_TRUE(server.stop());
    ASSERT_TRUE(server.start());
    // A read, on a new session set up as the first was.
    EXPECT_NE(conn->scalar(QStringLiteral("SELECT pg_backend_pid()")), before);
    EXPECT_EQ(conn->scalar(QStringLiteral("SHOW statement_timeout")).toString(), QStringLiteral("2min"));
    EXPECT_TRUE(conn->scalar(QStringLiteral("SHOW search_path")).toString().startsWith(QStringLiteral("clinical_area")));

    ASSERT_TRUE(server.stop());
    ASSERT_TRUE(server.start());
    // A save.
    conn->transaction([&] { conn->exec(QStringLiteral("INSERT INTO saved VALUES (1)")); });
    EXPECT_EQ(count(), 1);

    // While the server is away, every action says so plainly; once it is
    // back, the next one works.
    ASSERT_TRUE(server.stop());
    for (int i = 0; i < 2; ++i) {
        try {
            conn->transaction([&] { conn->exec(QStringLiteral("INSERT INTO saved VALUES (2)")); });
            ADD_FAILURE() << "saved with the server stopped";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("cannot be reached"))) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QStringLiteral("gave no reason"))) << e.message().toStdString();
        }
        try {
            count();
            ADD_FAILURE() << "read with the server stopped";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("cannot be reached"))) << e.message().toStdString();
        }
    }
    ASSERT_TRUE(server.start());
    EXPECT_EQ(count(), 1);
}

TEST_F(PgServer, ASaveLostBeforeItsCommitRunsAgainAndOneLostAtItsCommitIsNeverRetried)
{
    auto conn = openSetting(server.setting());
    auto other = openSetting(server.setting());
    conn->exec(QStringLiteral("CREATE TABLE saved (n INTEGER)"));

    // The session ends under the save, halfway: nothing of it was saved, so
    // it runs again on a new connection, and lands once.
    int runs = 0;
    conn->transaction([&] {
        ++runs;
        conn->exec(QStringLiteral("INSERT INTO saved VALUES (1)"));
        if (runs == 1) {
            const QVariant pid = conn->scalar(QStringLiteral("SELECT pg_backend_pid()"));
            other->query(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
            // Until the session is gone (a bounded wait, not a measure).
            for (int i = 0; i < 500 && other->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"),
                                                     {pid}).toInt() > 0;
                 ++i)
                QThread::msleep(10);
        }
        conn->exec(QStringLiteral("INSERT INTO saved VALUES (2)"));
    });
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM saved")).toInt(), 2);

    // The session ends during the commit (a check deferred to the commit
    // ends it): whether the save landed is not known to the program, so it
    // says so and does not save again.
    other->exec(QStringLiteral(
        "CREATE FUNCTION end_session() RETURNS trigger LANGUAGE plpgsql AS "
        "$$ BEGIN PERFORM pg_terminate_backend(pg_backend_pid()); RETURN NULL; END $$"));
    other->exec(QStringLiteral("CREATE CONSTRAINT TRIGGER at_commit AFTER INSERT ON saved DEFERRABLE INITIALLY DEFERRED "
                               "FOR EACH ROW EXECUTE FUNCTION end_session()"));
    runs = 0;
    try {
        conn->transaction([&] {
            ++runs;
            conn->exec(QStringLiteral("INSERT INTO saved VALUES (3)"));
        });
        ADD_FAILURE() << "the commit ended the session, yet the save said it landed";
    } catch (const DbError& e) {
        EXPECT_EQ(e.nativeCode(), QStringLiteral("08007"));
        EXPECT_TRUE(e.message().contains(QStringLiteral("may or may not"))) << e.message().toStdString();
    }
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM saved WHERE n = 3")).toInt(), 0);
}

// A server that ends every session at its first statement, whether at the
// opening or when a lost connection is made again (for a read and for a
// save), is refused in words after a few sessions, never connected to
// without end; once it lets sessions be, the next action connects.
TEST_F(PgServer, AServerEndingEverySessionIsRefusedInWordsAfterAFewSessions)
{
    SessionEndingProxy proxy(server.port());
    ASSERT_NE(proxy.port(), 0);
    const QString through =
        QStringLiteral("postgresql://postgres@127.0.0.1:%1/postgres?sslmode=disable&gssencmode=disable").arg(proxy.port());
    const QString said = QStringLiteral("ended each of the 3 sessions the program began, at its first statement");
    const QString reached = QStringLiteral("The PostgreSQL server at 127.0.0.1:%1,").arg(proxy.port());
    proxy.endNewSessions(true);
    const QString refusal = OpeningRefusal(through);
    EXPECT_TRUE(refusal.contains(said)) << refusal.toStdString();
    EXPECT_TRUE(refusal.startsWith(reached)) << refusal.toStdString();
    EXPECT_EQ(proxy.sessionsBegun(), 3);

    proxy.endNewSessions(false);
    auto conn = openSetting(through);
    conn->exec(QStringLiteral("CREATE TABLE saved (n INTEGER)"));
    const auto actions = std::vector<std::pair<const char*, std::function<void()>>>{
        {"a read", [&] { conn->query(QStringLiteral("SELECT COUNT(*) FROM saved")); }},
        {"a save", [&] { conn->transaction([&] { conn->exec(QStringLiteral("INSERT INTO saved VALUES (1)")); }); }},
    };
    for (const auto& [what, action] : actions) {
        SCOPED_TRACE(what);
        proxy.endNewSessions(true);
        proxy.endEverySession();
        const int before = proxy.sessionsBegun();
        try {
            action();
            ADD_FAILURE() << "done on a server that ends every session";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(said)) << e.message().toStdString();
        }
        EXPECT_LE(proxy.sessionsBegun() - before, 3);
        proxy.endNewSessions(false);
        EXPECT_NO_THROW(action());
    }
    EXPECT_EQ(conn->scalar(QStringLiteral("SELECT COUNT(*) FROM saved")).toInt(), 1);
}

} // namespace
