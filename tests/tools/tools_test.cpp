// The command-line tools beside the program: the demo builder and the
// set-up of a hospital database for real use.
#include "his/components/CurrentUser.h"
#include "his/db/Connection.h"
#include "his/db/PasswordHash.h"
#include "his/db/procedures/clinical_area/UserAccess.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ToolRun {
    int status = -1;
    QString out, err;
};

// Runs a tool of the build in `folder` with `input` on its standard input
// (a pipe, as a script would give it).
ToolRun tool(const QString& name, const QStringList& args, const QString& folder, const QByteArray& input = {})
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(REHABMED_TOOLS_DIR "/") + name, args);
    EXPECT_TRUE(p.waitForStarted()) << name.toStdString();
    p.write(input);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(120000)) << name.toStdString();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

TEST(DemoDbTool, HelpPrintsTheUsageAndAnUnknownOptionIsRefusedWithNothingMade)
{
    QTemporaryDir here;
    const ToolRun help = tool(QStringLiteral("rehabmed-demo-db"), {QStringLiteral("--help")}, here.path());
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("--patients"))) << help.out.toStdString();
    for (const QStringList& args : {QStringList{QStringLiteral("--bogus"), QStringLiteral("db")},
                                    QStringList{QStringLiteral("db"), QStringLiteral("--patient"), QStringLiteral("5")},
                                    QStringList{QStringLiteral("db"), QStringLiteral("--patients"), QStringLiteral("many")},
                                    QStringList{QStringLiteral("db"), QStringLiteral("other")}}) {
        const ToolRun refused = tool(QStringLiteral("rehabmed-demo-db"), args, here.path());
        EXPECT_NE(refused.status, 0) << args.join(u' ').toStdString();
        EXPECT_FALSE(refused.err.isEmpty()) << args.join(u' ').toStdString();
    }
    EXPECT_TRUE(QDir(here.path()).isEmpty()) << QDir(here.path()).entryList().join(u' ').toStdString();
}

TEST(SetupTool, AFreshDatabaseGetsAnAdministratorAndUsersWithSecretsReadFromInput)
{
    QTemporaryDir here;
    const QString setting = QStringLiteral("sqlite:") + here.path();
    const auto setup = [&](const QStringList& args, const QByteArray& input = {}) {
        return tool(QStringLiteral("rehabmed-setup"), QStringList{setting} + args, here.path(), input);
    };
    EXPECT_EQ(setup({QStringLiteral("admin-password")}, "Gate-9-north\nGate-9-north\n").status, 0);
    const ToolRun added = setup({QStringLiteral("add-user"), QStringLiteral("1001"), QStringLiteral("--last"),
                             QStringLiteral("Santos"), QStringLiteral("--first"), QStringLiteral("Maria"),
                             QStringLiteral("--rights"), QStringLiteral("3,4")},
                            "Pw-2024!\nPw-2024!\n5793\n5793\n");
    EXPECT_EQ(added.status, 0) << added.err.toStdString();
    EXPECT_FALSE((added.out + added.err).contains(QStringLiteral("Pw-2024!")));
    const ToolRun demoSecret = setup({QStringLiteral("add-user"), QStringLiteral("1002"), QStringLiteral("--last"),
                                  QStringLiteral("Cruz"), QStringLiteral("--first"), QStringLiteral("Jose")},
                                 "demo\ndemo\n5793\n5793\n");
    EXPECT_NE(demoSecret.status, 0);
    EXPECT_TRUE(demoSecret.err.contains(QStringLiteral("public"))) << demoSecret.err.toStdString();

    ToolRun list = setup({QStringLiteral("list-users")});
    EXPECT_EQ(list.status, 0);
    EXPECT_TRUE(list.out.contains(QStringLiteral("1001"))) << list.out.toStdString();
    EXPECT_TRUE(list.out.contains(QStringLiteral("SANTOS, MARIA"))) << list.out.toStdString();
    EXPECT_TRUE(list.out.contains(QStringLiteral("|3|4"))) << list.out.toStdString();
    EXPECT_FALSE(list.out.contains(QStringLiteral("1002"))) << list.out.toStdString();

    {
        auto conn = his::db::Connection::open(his::db::ConnectionSetting::parse(setting, QStringLiteral("test")));
        his::components::CurrentUser user(*conn);
        user.PasswordDeptCode = his::db::clinical_area::kRehabilitationPasswordDept;
        EXPECT_EQ(user.LogIn(QStringLiteral("1001"), QStringLiteral("Pw-2024!")),
                  his::components::CurrentUser::LoginResult::Accepted);
    }
    EXPECT_EQ(setup({QStringLiteral("disable-user"), QStringLiteral("1001")}).status, 0);
    list = setup({QStringLiteral("list-users")});
    EXPECT_TRUE(list.out.contains(QStringLiteral("disabled"))) << list.out.toStdString();
    EXPECT_NE(setup({QStringLiteral("disable-user"), QStringLiteral("9999")}).status, 0);

    // No secret is ever an argument; a command or option it does not know is refused.
    for (const QStringList& args : {QStringList{QStringLiteral("admin-password"), QStringLiteral("Gate-9")},
                                    QStringList{QStringLiteral("list-users"), QStringLiteral("--password=x")},
                                    QStringList{QStringLiteral("drop-users")},
                                    QStringList{QStringLiteral("list-users"), QStringLiteral("--rights"), QStringLiteral("1")}})
        EXPECT_NE(setup(args).status, 0) << args.join(u' ').toStdString();
    const ToolRun help = tool(QStringLiteral("rehabmed-setup"), {QStringLiteral("--help")}, here.path());
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.contains(QStringLiteral("admin-password"))) << help.out.toStdString();
}

// Every file of a folder with a digest of its bytes, a line each.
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
    files.sort();
    return files.join(u'\n').toStdString();
}

TEST(SetupTool, SecretsFromAPipeAreTwoEqualLinesEachAndAnythingElseChangesNothing)
{
    QTemporaryDir here;
    const QString setting = QStringLiteral("sqlite:") + here.path();
    const auto setup = [&](const QStringList& args, const QByteArray& input = {}) {
        return tool(QStringLiteral("rehabmed-setup"), QStringList{setting} + args, here.path(), input);
    };
    // The demo's user 0005 is Torres, Liza: a real employee of that ID and
    // name is taken, and the set-up goes on working on her database.
    const QStringList torres{QStringLiteral("add-user"), QStringLiteral("0005"), QStringLiteral("--last"),
                             QStringLiteral("Torres"), QStringLiteral("--first"), QStringLiteral("Liza")};
    const ToolRun added = setup(torres, "Torres-pw-1\nTorres-pw-1\n4321\n4321\n");
    ASSERT_EQ(added.status, 0) << added.err.toStdString();
    const ToolRun listed = setup({QStringLiteral("list-users")});
    EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.contains(QStringLiteral("TORRES, LIZA"))) << listed.out.toStdString();

    const QStringList cruz{QStringLiteral("add-user"), QStringLiteral("1002"), QStringLiteral("--last"),
                           QStringLiteral("Cruz"), QStringLiteral("--first"), QStringLiteral("Jose")};
    const QStringList newSecrets{QStringLiteral("user-secrets"), QStringLiteral("0005")};
    const QStringList gate{QStringLiteral("admin-password")};
    const struct {
        const char* why;
        QStringList args;
        QByteArray input;
        const char* says;
    } refused[] = {
        {"a line each, as before", cruz, "PipePass-01\n9090\n", "differ"},
        {"the passwords differ", cruz, "PipePass-01\nPipePass-02\n9090\n9090\n", "differ"},
        {"the access codes differ", newSecrets, "PipePass-01\nPipePass-01\n9090\n9091\n", "differ"},
        {"the access code's second line missing", cruz, "PipePass-01\nPipePass-01\n9090\n", "input ended"},
        {"no input", gate, "", "input ended"},
        {"a line left over", cruz, "PipePass-01\nPipePass-01\n9090\n9090\n9090\n", "more lines"},
        {"an empty line left over", gate, "Gate-9-north\nGate-9-north\n\n", "more lines"},
        {"a password of eight blanks", gate, "        \n        \n", "blank"},
        {"a password of eight tabs", cruz, "\t\t\t\t\t\t\t\t\n\t\t\t\t\t\t\t\t\n9090\n9090\n", "blank"},
        {"an access code of four blanks", newSecrets, "PipePass-01\nPipePass-01\n    \n    \n", "blank"},
        {"bytes that are not UTF-8", cruz, "Contrase\xf1" "a-01\nContrase\xf1" "a-01\n9090\n9090\n", "UTF-8"},
    };
    const std::string before = snapshot(here.path());
    for (const auto& c : refused) {
        SCOPED_TRACE(c.why);
        const ToolRun run = setup(c.args, c.input);
        EXPECT_EQ(run.status, 1) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.says))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("Nothing is changed"))) << run.err.toStdString();
        EXPECT_EQ(snapshot(here.path()), before);
    }

    // Each secret twice, as typed at a terminal: the first is the password,
    // the second the access code, which the stored hash accepts alone.
    const ToolRun taken = setup(cruz, "PipePass-01\nPipePass-01\n9090\n9090\n");
    ASSERT_EQ(taken.status, 0) << taken.err.toStdString();
    auto conn = his::db::Connection::open(his::db::ConnectionSetting::parse(setting, QStringLiteral("test")));
    const QString accessCodeHash =
        conn->scalar(QStringLiteral("SELECT AccessCodeHash FROM password.tbpasswordmain WHERE employeeid = '1002'"))
            .toString();
    EXPECT_TRUE(his::db::VerifySecret(accessCodeHash, QStringLiteral("9090")));
    EXPECT_FALSE(his::db::VerifySecret(accessCodeHash, QStringLiteral("PipePass-01")));
    const auto logIn = [&](const QString& password) {
        his::components::CurrentUser user(*conn);
        user.PasswordDeptCode = his::db::clinical_area::kRehabilitationPasswordDept;
        return user.LogIn(QStringLiteral("1002"), password);
    };
    EXPECT_EQ(logIn(QStringLiteral("PipePass-01")), his::components::CurrentUser::LoginResult::Accepted);
    EXPECT_EQ(logIn(QStringLiteral("9090")), his::components::CurrentUser::LoginResult::WrongPassword);
}

TEST(SetupTool, TheHospitalIsNamedAndADemoIsNeverSetUpForRealUse)
{
    QTemporaryDir here;
    const QString hospital = here.filePath(QStringLiteral("hospital"));
    QDir().mkpath(hospital);
    const auto setup = [&](const QString& folder, const QStringList& args, const QByteArray& input = {}) {
        return tool(QStringLiteral("rehabmed-setup"), QStringList{QStringLiteral("sqlite:") + folder} + args, here.path(),
                    input);
    };
    const ToolRun named = setup(hospital, {QStringLiteral("hospital"), QStringLiteral("--name"),
                                           QStringLiteral("St. Luke Rehabilitation Center"), QStringLiteral("--address"),
                                           QStringLiteral("12 Mabini Street"), QStringLiteral("--phone"),
                                           QStringLiteral("(02) 8723-0101")});
    EXPECT_EQ(named.status, 0) << named.err.toStdString();
    for (const char* shown : {"St. Luke Rehabilitation Center", "12 Mabini Street", "(02) 8723-0101"})
        EXPECT_TRUE(named.out.contains(QString::fromLatin1(shown))) << named.out.toStdString();
    EXPECT_NE(setup(hospital, {QStringLiteral("hospital")}).status, 0) << "nothing to set";

    const QString demo = here.filePath(QStringLiteral("demo"));
    ASSERT_EQ(tool(QStringLiteral("rehabmed-demo-db"), {demo}, here.path()).status, 0);
    const ToolRun refused = setup(demo, {QStringLiteral("admin-password")}, "Gate-9-north\nGate-9-north\n");
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("demo")) && refused.err.contains(QStringLiteral("empty")))
        << refused.err.toStdString();
}

// A setting given on a tool's command line is named in a sentence in every
// refusal, whichever unit composes it.
TEST(SetupTool, ARefusedSettingIsNamedAsGivenOnTheCommandLine)
{
    QTemporaryDir here;
    const QString missing = here.filePath(QStringLiteral("typo"));
    const struct {
        QString setting;
        QString said;
    } cases[] = {
        {QStringLiteral("sqlite:") + missing,
         QStringLiteral("The database folder %1 named by the setting given on the command line does not exist.").arg(missing)},
        {QStringLiteral("mysql://db1/hospital"),
         QStringLiteral("The database setting given on the command line (\"mysql://db1/*****\") is not understood.")},
    };
    for (const auto& c : cases) {
        const ToolRun run = tool(QStringLiteral("rehabmed-setup"), {c.setting, QStringLiteral("list-users")}, here.path());
        EXPECT_EQ(run.status, 1) << c.setting.toStdString();
        EXPECT_TRUE(run.err.startsWith(c.said)) << run.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(missing));
}

} // namespace
