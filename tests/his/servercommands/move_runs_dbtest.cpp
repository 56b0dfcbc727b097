// Runs of the printed move of a hospital database into UTF-8 at the same
// time, cut short, or finding their copy changed, on a server of the test's
// own: whatever they do, the hospital holds every row it held, moved or as
// it was, and no run says the move is done but over a copy holding them.
// The runs' client programs wait, each as at a password prompt, for the
// test to answer, which holds a run at the step it names.
#include "his/db/Connection.h"
#include "his/servercommands/Utf8Commands.h"
#include "platform/text/Quoting.h"
#include "testkit/OwnServer.h"
#include "testkit/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

using namespace his::db;
using namespace his::dbsetting;
using namespace platform::text;
using namespace his::servercommands;

namespace {

// Each test on a server of its own; the client programs' defaults name the
// shared test server (`shared`), where a command that did not name the
// setting's would act.
class MoveRuns : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!testkit::TestDatabase::onPostgreSQL())
            GTEST_SKIP() << "the move is of a PostgreSQL database";
        server = std::make_unique<testkit::OwnServer>();
        if (!server->missing().isEmpty())
            GTEST_SKIP() << server->missing().toStdString();
        shared = ConnectionSetting::parse(qEnvironmentVariable("REHABMED_TEST_PG"), QStringLiteral("REHABMED_TEST_PG"));
    }
    std::unique_ptr<testkit::OwnServer> server;
    ConnectionSetting shared;
};

// A run of the printed move whose client programs wait, each as at a
// password prompt, until the test answers them: a folder of stand-ins first
// on PATH, each of which leaves a file named by its process in the folder of
// prompts and, once the test has removed it, runs the real program. It runs
// in a process group of its own, with the client programs' defaults naming
// `elsewhere`; what it prints goes to files, read as it goes.
class PromptedRun {
public:
    // Whether a prompt is kept waiting, by the steps printed so far (their
    // texts, "copies the tables of …").
    using Hold = std::function<bool(const QStringList& steps)>;

    PromptedRun(const QString& line, const ConnectionSetting& elsewhere, const QString& folder)
        : m_folder(folder), m_line(line)
    {
        QDir().mkpath(folder + QStringLiteral("/bin"));
        QDir().mkpath(prompts());
        for (const QString& program : {QStringLiteral("psql"), QStringLiteral("pg_dump"), QStringLiteral("pg_restore"),
                                      QStringLiteral("createdb")}) {
            QFile standIn(folder + QStringLiteral("/bin/") + program);
            EXPECT_TRUE(standIn.open(QIODevice::WriteOnly));
            const QString waiting = ShellWord(prompts()) + QStringLiteral("/$$");
            standIn.write(QStringLiteral("#!/bin/sh\ntouch %1\nwhile [ -e %1 ]; do sleep 0.02; done\nexec %2 \"$@\"\n")
                              .arg(waiting, ShellWord(QStandardPaths::findExecutable(program)))
                              .toUtf8());
            standIn.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGHOST"), elsewhere.host);
        env.insert(QStringLiteral("PGPORT"), QString::number(elsewhere.port));
        env.insert(QStringLiteral("PGUSER"), elsewhere.user);
        env.insert(QStringLiteral("PATH"), folder + QStringLiteral("/bin:") + env.value(QStringLiteral("PATH")));
        m_shell.setProcessEnvironment(env);
        m_shell.setChildProcessModifier([] { ::setpgid(0, 0); });
        m_shell.setStandardOutputFile(folder + QStringLiteral("/out"));
        m_shell.setStandardErrorFile(folder + QStringLiteral("/err"));
    }
    ~PromptedRun()
    {
        if (m_shell.state() != QProcess::NotRunning)
            killGroup();
    }

    // The shell runs the line itself: its process is the script's.
    void start(Hold hold)
    {
        m_hold = std::move(hold);
        m_shell.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exec ") + m_line});
        EXPECT_TRUE(m_shell.waitForStarted());
        m_pid = m_shell.processId();
    }
    // Answers every prompt waiting but those the hold keeps: whether one is kept.
    bool answer()
    {
        m_held = false;
        for (const QString& waiting : QDir(prompts()).entryList(QDir::Files)) {
            if (m_hold && m_hold(steps()))
                m_held = true;
            else
                QFile::remove(prompts() + u'/' + waiting);
        }
        return m_held;
    }
    bool held() const { return m_held; }
    void release()
    {
        m_hold = nullptr;
        answer();
    }
    bool ended() { return m_shell.state() == QProcess::NotRunning || m_shell.waitForFinished(0); }
    qint64 pid() const { return m_pid; }
    int status() { return ended() && m_shell.exitStatus() == QProcess::NormalExit ? m_shell.exitCode() : -1; }
    QString said() const { return read(QStringLiteral("/out")) + read(QStringLiteral("/err")); }
    QStringList steps() const
    {
        static const QRegularExpression step(QStringLiteral("^Step \\d+ of \\d+: (.*)\\.$"),
                                             QRegularExpression::MultilineOption);
        QStringList texts;
        for (auto it = step.globalMatch(read(QStringLiteral("/out"))); it.hasNext();)
            texts << it.next().captured(1);
        return texts;
    }
    // kill -9 of its process group, or of its shell alone; prompts left
    // waiting by the group are gone with it.
    void killGroup()
    {
        ::kill(pid_t(-pid()), SIGKILL);
        m_shell.waitForFinished();
        for (const QString& waiting : QDir(prompts()).entryList(QDir::Files))
            QFile::remove(prompts() + u'/' + waiting);
    }
    void killShell()
    {
        ::kill(pid_t(pid()), SIGKILL);
        m_shell.waitForFinished();
    }
    bool waiting() const { return !QDir(prompts()).entryList(QDir::Files).isEmpty(); }

private:
    QString prompts() const { return m_folder + QStringLiteral("/prompts"); }
    QString read(const QString& name) const
    {
        QFile f(m_folder + name);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QString m_folder;
    QString m_line;
    QProcess m_shell;
    Hold m_hold;
    bool m_held = false;
    qint64 m_pid = 0;
};

// Prompts held: in the step that copies the tables; in the step after the
// one that copies the indexes (the last before the renaming); in the step
// of that number.
const PromptedRun::Hold kFilling = [](const QStringList& steps) {
    return !steps.isEmpty() && steps.last().startsWith(QStringLiteral("copies the tables of "));
};
const PromptedRun::Hold kBeforeRenaming = [](const QStringList& steps) {
    return steps.size() >= 2 && steps[steps.size() - 2].startsWith(QStringLiteral("copies the indexes"));
};
PromptedRun::Hold atStep(int n)
{
    return [n](const QStringList& steps) { return steps.size() == n; };
}

// Answers the runs' prompts, every 20 ms, until `done` holds; false after
// five minutes.
bool drive(const std::vector<PromptedRun*>& runs, const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done()) {
        if (waited.elapsed() > 300000)
            return false;
        for (PromptedRun* run : runs)
            run->answer();
        QThread::msleep(20);
    }
    return true;
}

// A hospital database in SQL_ASCII, "st. luke's", on a server of the test's
// own: `charges` charges and a text in Latin-1 (so the move has a table's
// step of its own), kept in a template that each case copies under the
// hospital's name again.
class MoveBench {
public:
    const QString name = QStringLiteral("st. luke's");
    const QString made = NameBeside(name, QStringLiteral("_utf8"));
    const QString kept = NameBeside(name, QStringLiteral("_sql_ascii"));

    MoveBench(testkit::OwnServer& server, int charges)
        : m_server(server), m_template(QStringLiteral("SQL_ASCII"), QStringLiteral("st. luke's as it was"), server.setting())
    {
        m_template.makeHospitalOfSchema(10);
        m_template.exec(QStringLiteral(
            "INSERT INTO billing.tbBillCharges (ChargeID, HospNum, IdNum, PatientType, RevenueID, ItemID, Quantity, "
            "Amount, TransType, ChargeSlip, TransDate, UserID, Source) SELECT n, 'H' || n % 5000, 'I' || n % 9000, "
            "'I', 'PT', 'PT' || n % 60, 1, 250, 'D', 'C' || n, TIMESTAMP '2026-01-01' + n * INTERVAL '1 minute', "
            "'U1', 'D' FROM generate_series(1, %1) n").arg(charges));
        m_template.exec(QStringLiteral("INSERT INTO password.tbpasswordmain (employeeid, Lastname, Firstname, Status) "
                                       "VALUES ('1001', 'PE' || convert_from('\\xd1'::bytea, 'SQL_ASCII') || 'A', "
                                       "'JOSE', 'A')"));
        m_template.close();
        rows = rowsOf(m_template.name());
        reset();
        const QStringList refusal = testkit::OpeningRefusal(server.settingOf(name, false)).split(u'\n');
        line = refusal.last();
        EXPECT_TRUE(line.startsWith(QStringLiteral("sh "))) << refusal.join(u'\n').toStdString();
    }

    // The hospital as the template holds it, nothing beside it.
    void reset()
    {
        auto admin = this->admin();
        for (const QString& of : {name, made, kept})
            admin->exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(SqlName(of)));
        admin->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(SqlName(name), SqlName(m_template.name())));
    }
    std::unique_ptr<Connection> admin() const
    {
        return Connection::open(ConnectionSetting::parse(m_server.setting(), QStringLiteral("test")));
    }
    // "" when the server has none of that name.
    std::string encodingOf(const QString& of) const
    {
        return admin()
            ->scalar(QStringLiteral("SELECT pg_encoding_to_char(encoding) FROM pg_database WHERE datname = ?"), {of})
            .toString()
            .toStdString();
    }
    std::string commentOf(const QString& of) const
    {
        return admin()
            ->scalar(QStringLiteral("SELECT shobj_description(oid, 'pg_database') FROM pg_database WHERE datname = ?"),
                     {of})
            .toString()
            .toStdString();
    }
    // Runs statements in a database, in whatever encoding it keeps its
    // texts (the program opens only UTF-8).
    void exec(const QString& of, const QString& sql) const
    {
        inSession(of, [&](QSqlDatabase& db) {
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
        });
    }
    // How many tables, then "schema.table rows" of each that holds rows, one
    // a line.
    std::string rowsOf(const QString& of) const
    {
        int tablesSeen = 0;
        std::string counted;
        inSession(of, [&](QSqlDatabase& db) {
            QSqlQuery tables(QStringLiteral("SELECT quote_ident(table_schema) || '.' || quote_ident(table_name) FROM "
                                            "information_schema.tables WHERE table_type = 'BASE TABLE' AND "
                                            "table_schema NOT IN ('pg_catalog', 'information_schema') ORDER BY 1"),
                             db);
            for (; tables.next(); ++tablesSeen) {
                QSqlQuery count(QStringLiteral("SELECT COUNT(*) FROM ") + tables.value(0).toString(), db);
                if (count.next() && count.value(0).toLongLong() > 0)
                    counted += (tables.value(0).toString() + u' ' + count.value(0).toString() + u'\n').toStdString();
            }
        });
        return std::to_string(tablesSeen) + " tables\n" + counted;
    }
    // Until the server holds no session but the one asking (the sessions of
    // a run killed end as the server finds them gone); false after a minute.
    bool quiet() const
    {
        auto admin = this->admin();
        for (int tries = 0; tries < 3000; ++tries) {
            if (admin->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE backend_type = 'client "
                                             "backend' AND pid <> pg_backend_pid()"))
                    .toInt()
                == 0)
                return true;
            QThread::msleep(20);
        }
        return false;
    }

    QString line;      // "sh FILE", as the refusal printed it
    std::string rows;  // rowsOf the hospital as it was

private:
    void inSession(const QString& of, const std::function<void(QSqlDatabase&)>& work) const
    {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bench"));
            db.setConnectOptions(
                ConnectionSetting::parse(m_server.settingOf(of, false), QStringLiteral("test")).connectOptions());
            EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
            work(db);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    }

    testkit::OwnServer& m_server;
    testkit::DatabaseInEncoding m_template;
};

} // namespace

// Two runs of the printed move at once, on a database of some size, one
// held before its renaming (the prompt of the step after the indexes)
// while the other is held as it fills its copy, in both orders: the first
// run moves the hospital whole; the second stops at its first step, naming
// the first, with nothing changed; and no run says the move is done over a
// copy that does not hold every row.
TEST_F(MoveRuns, TwoRunsOfTheMoveAtOnceMoveTheHospitalWholeOnce)
{
    MoveBench bench(*server, 200000);
    const QString moved = QStringLiteral("The database %1 is in UTF-8 now; the old one is kept as %2.")
                              .arg(bench.name, bench.kept);
    const struct {
        const char* what;
        PromptedRun::Hold first;
        PromptedRun::Hold second;
    } cases[] = {
        {"the first held before its renaming, the second as it fills", kBeforeRenaming, kFilling},
        {"the first held as it fills, the second before its renaming", kFilling, kBeforeRenaming},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bench.reset();
        QTemporaryDir dir;
        PromptedRun first(bench.line, shared, dir.filePath(QStringLiteral("first")));
        PromptedRun second(bench.line, shared, dir.filePath(QStringLiteral("second")));
        first.start(c.first);
        ASSERT_TRUE(drive({&first}, [&] { return first.held() || first.ended(); }));
        ASSERT_FALSE(first.ended()) << first.said().toStdString();
        second.start(c.second);
        ASSERT_TRUE(drive({&first, &second}, [&] { return second.held() || second.ended(); }));
        first.release();
        ASSERT_TRUE(drive({&first, &second}, [&] { return first.ended(); }));
        second.release();
        ASSERT_TRUE(drive({&first, &second}, [&] { return second.ended(); }));
        std::printf("Two runs at once, %s:\nThe first printed:\n%s\nThe second printed:\n%s\n", c.what,
                    qPrintable(first.said()), qPrintable(second.said()));

        // A run that says the move is done said it over every row.
        const std::string rows = bench.rowsOf(bench.name);
        std::printf("%s then holds:\n%s", qPrintable(bench.name), rows.c_str());
        EXPECT_EQ(rows, bench.rows);
        EXPECT_EQ(first.status(), 0) << first.said().toStdString();
        EXPECT_TRUE(first.said().endsWith(moved + u'\n')) << first.said().toStdString();
        EXPECT_NE(second.status(), 0) << second.said().toStdString();
        EXPECT_FALSE(second.said().contains(moved)) << second.said().toStdString();
        EXPECT_TRUE(second.said().contains(
            QStringLiteral("Another run of the move of %1 is under way: process %2 on %3, started ")
                .arg(bench.name)
                .arg(first.pid())
                .arg(QSysInfo::machineHostName())))
            << second.said().toStdString();
        EXPECT_TRUE(second.said().contains(QStringLiteral(
            ". This run stops; nothing was changed. Run this file again once that run has ended.")))
            << second.said().toStdString();
        EXPECT_EQ(second.steps().size(), 1) << second.said().toStdString();
        EXPECT_EQ(bench.encodingOf(bench.name), "UTF8");
        EXPECT_EQ(bench.encodingOf(bench.kept), "SQL_ASCII");
        EXPECT_EQ(bench.encodingOf(bench.made), "");
    }
}

// A run of the printed move whose copy comes to differ from the hospital
// before its renaming (a charge written into the hospital by a program
// left open, a charge or a table gone from the copy, a table more in it;
// the copy replaced by another, whole, under its name and mark): it stops
// saying what differs, the hospital as it is, and drops nothing but the copy
// it made.
TEST_F(MoveRuns, AMoveRenamesOnlyTheCopyItMadeHoldingEveryRow)
{
    MoveBench bench(*server, 20000);
    const QString made = bench.made, name = bench.name;
    const QString other = QStringLiteral("another copy");
    const struct {
        const char* what;
        std::function<void()> change;
        QString says;
        bool copyLeft;
    } cases[] = {
        {"a charge written into the hospital",
         [&] {
             bench.exec(name, QStringLiteral("INSERT INTO billing.tbBillCharges (ChargeID, HospNum, IdNum, PatientType, "
                                             "RevenueID, ItemID, Quantity, Amount, TransType, ChargeSlip, TransDate, "
                                             "UserID, Source) VALUES (100001, 'H1', 'I1', 'I', 'PT', 'PT1', 1, 250, 'D', "
                                             "'C100001', TIMESTAMP '2026-12-01', 'U1', 'D')"));
         },
         QStringLiteral("%1 does not hold what %2 holds: billing.tbbillcharges holds 20000 rows in %1 and 20001 in %2. "
                        "Nothing was changed.")
             .arg(made, name),
         false},
        {"a charge gone from the copy",
         [&] { bench.exec(made, QStringLiteral("DELETE FROM billing.tbBillCharges WHERE ChargeID = 7")); },
         QStringLiteral("%1 does not hold what %2 holds: billing.tbbillcharges holds 19999 rows in %1 and 20000 in %2.")
             .arg(made, name),
         false},
        {"a table gone from the copy, another more in it",
         [&] {
             bench.exec(made, QStringLiteral("DROP TABLE station.xrayexams"));
             bench.exec(made, QStringLiteral("CREATE TABLE public.extra (n INTEGER)"));
         },
         QStringLiteral("%1 does not hold what %2 holds: public.extra is not in %2; station.xrayexams is not in %1.")
             .arg(made, name),
         false},
        {"the copy replaced by another, whole",
         [&] {
             auto admin = bench.admin();
             admin->exec(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(SqlName(other), SqlName(made)));
             admin->exec(QStringLiteral("DROP DATABASE %1").arg(SqlName(made)));
             admin->exec(QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(SqlName(other), SqlName(made)));
             admin->exec(QStringLiteral("COMMENT ON DATABASE %1 IS %2").arg(SqlName(made), SqlText(MoveMark(name))));
         },
         QStringLiteral("%1 is no longer the database this run made: nothing was changed.").arg(made), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        bench.reset();
        QTemporaryDir dir;
        PromptedRun run(bench.line, shared, dir.filePath(QStringLiteral("run")));
        run.start(kBeforeRenaming);
        ASSERT_TRUE(drive({&run}, [&] { return run.held() || run.ended(); }));
        ASSERT_FALSE(run.ended()) << run.said().toStdString();
        c.change();
        const std::string rows = bench.rowsOf(name);
        run.release();
        ASSERT_TRUE(drive({&run}, [&] { return run.ended(); }));
        std::printf("The move, %s before its renaming:\n%s\n", c.what, qPrintable(run.said()));
        EXPECT_NE(run.status(), 0);
        EXPECT_TRUE(run.said().contains(c.says)) << run.said().toStdString();
        EXPECT_TRUE(run.said().endsWith(
            QStringLiteral("The move stopped: the step above failed. Nothing was changed in %1.\n").arg(name)))
            << run.said().toStdString();
        EXPECT_EQ(bench.encodingOf(name), "SQL_ASCII");
        EXPECT_EQ(bench.rowsOf(name), rows);
        EXPECT_EQ(bench.encodingOf(bench.kept), "");
        EXPECT_EQ(bench.encodingOf(made), c.copyLeft ? "UTF8" : "") << "the copy it made dropped, no other";
    }
}

// A run of the printed move killed with kill -9 of its process group at
// each step (at the prompt of the step's first command; in the last, as its
// transaction waits for a lock), and of its shell alone before its
// renaming: the hospital is left as it was, beside at most the run's copy,
// marked; and the next run, once nothing of the killed one runs, drops that
// copy and moves the hospital whole. While a process of the killed run
// still runs, the next is refused, naming it.
TEST_F(MoveRuns, AMoveKilledAtAnyStepLeavesTheHospitalAndTheNextRunMovesItWhole)
{
    MoveBench bench(*server, 20000);
    int steps = 0;  // known once the first run printed its first step
    for (int step = 1; steps == 0 || step <= steps + 1; ++step) {
        const bool shellAlone = steps > 0 && step == steps + 1;
        SCOPED_TRACE(shellAlone ? std::string("the shell alone, before its renaming")
                                : "the group, at step " + std::to_string(step));
        bench.reset();
        QTemporaryDir dir;
        PromptedRun killed(bench.line, shared, dir.filePath(QStringLiteral("killed")));
        std::unique_ptr<Connection> holder;
        if (steps == 0 || step < steps || shellAlone) {
            killed.start(shellAlone ? kBeforeRenaming : atStep(step));
            ASSERT_TRUE(drive({&killed}, [&] { return killed.held() || killed.ended(); }));
        } else {
            // The last step runs in the run's own session: held by a lock
            // its transaction takes (a comment on the new database).
            killed.start(kBeforeRenaming);
            ASSERT_TRUE(drive({&killed}, [&] { return killed.held() || killed.ended(); }));
            holder = bench.admin();
            holder->exec(QStringLiteral("BEGIN"));
            holder->exec(QStringLiteral("COMMENT ON DATABASE %1 IS %2").arg(SqlName(bench.made), SqlText(MoveMark(bench.name))));
            killed.release();
            auto admin = bench.admin();
            ASSERT_TRUE(drive({&killed}, [&] {
                return killed.ended()
                       || admin->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE wait_event_type = "
                                                       "'Lock'"))
                                  .toInt()
                              > 0;
            }));
        }
        ASSERT_FALSE(killed.ended()) << killed.said().toStdString();
        if (step == 1)
            steps = QRegularExpression(QStringLiteral("^Step 1 of (\\d+):")).match(killed.said()).captured(1).toInt();
        ASSERT_GT(steps, 1) << killed.said().toStdString();
        const QString stepsPrinted = killed.steps().join(u'\n');

        PromptedRun next(bench.line, shared, dir.filePath(QStringLiteral("next")));
        if (shellAlone) {
            killed.killShell();
            // Its commands still wait at their prompts: the next run is refused.
            ASSERT_TRUE(killed.waiting());
            next.start(nullptr);
            ASSERT_TRUE(drive({&next}, [&] { return next.ended(); }));
            std::printf("A run while the killed one's commands still run:\n%s\n", qPrintable(next.said()));
            EXPECT_NE(next.status(), 0);
            EXPECT_TRUE(next.said().contains(QStringLiteral("Another run of the move of %1 is under way: process %2 on ")
                                                 .arg(bench.name)
                                                 .arg(killed.pid())))
                << next.said().toStdString();
            killed.release();
            ASSERT_TRUE(drive({&killed}, [&] { return !killed.waiting(); }));
        } else {
            killed.killGroup();
        }
        if (holder)
            holder->exec(QStringLiteral("ROLLBACK"));
        holder.reset();
        ASSERT_TRUE(bench.quiet());
        std::printf("Killed (%s), it had printed:\n%s\n", shellAlone ? "its shell alone" : "its group",
                    qPrintable(killed.said()));
        EXPECT_EQ(bench.encodingOf(bench.name), "SQL_ASCII");
        EXPECT_EQ(bench.encodingOf(bench.kept), "");
        if (!bench.encodingOf(bench.made).empty()) {
            EXPECT_EQ(bench.commentOf(bench.made), MoveMark(bench.name).toStdString());
        }

        PromptedRun again(bench.line, shared, dir.filePath(QStringLiteral("again")));
        again.start(nullptr);
        ASSERT_TRUE(drive({&again}, [&] { return again.ended(); }));
        EXPECT_EQ(again.status(), 0) << stepsPrinted.toStdString() << "\n" << again.said().toStdString();
        EXPECT_EQ(bench.rowsOf(bench.name), bench.rows);
        EXPECT_EQ(bench.encodingOf(bench.name), "UTF8");
        EXPECT_EQ(bench.encodingOf(bench.kept), "SQL_ASCII");
        EXPECT_EQ(bench.encodingOf(bench.made), "");
    }
}
