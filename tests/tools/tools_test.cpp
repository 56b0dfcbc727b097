// The command-line tools beside the program: the demo builder and the
// set-up of a hospital database for real use.
#include "his/components/CurrentUser.h"
#include "his/db/Connection.h"
#include "his/db/PasswordHash.h"
#include "his/db/procedures/clinical_area/AccessCodeCipher.h"
#include "his/db/procedures/clinical_area/UserAccess.h"
#include "tools_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using namespace toolstest;

namespace {

// Help must succeed and name an option; each refused command line (unknown option, misspelt
// option, non-numeric count, extra word) must fail with a message on standard error. The check
// after the loop shows neither help nor any refusal created a file.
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

// The database is an SQLite folder, and every secret arrives on standard input as two equal lines,
// the password's first and then, for add-user, the access code's. The second user's password is
// refused with a message mentioning "public", so its ID must never reach the listing.
TEST(SetupTool, AFreshDatabaseGetsAnAdministratorAndUsersWithSecretsReadFromInput)
{
    QTemporaryDir here;
    const QString setting = QStringLiteral("sqlite:") + here.path();
    // Puts the database setting before every argument list, so each call reads like the tool's
    // command line after the setting.
    const auto setup = [&](const QStringList& args, const QByteArray& input = {}) {
        return tool(QStringLiteral("rehabmed-setup"), QStringList{setting} + args, here.path(), input);
    };
    EXPECT_EQ(setup({QStringLiteral("admin-password")}, "Gate-9-north\nGate-9-north\n").status, 0);
    const ToolRun added = setup({QStringLiteral("add-user"), QStringLiteral("1001"), QStringLiteral("--last"),
                             QStringLiteral("Santos"), QStringLiteral("--first"), QStringLiteral("Maria"),
                             QStringLiteral("--rights"), QStringLiteral("3,4")},
                            "Pw-2024!\nPw-2024!\n5793\n5793\n");
    EXPECT_EQ(added.status, 0) << added.err.toStdString();
    // Neither output stream may repeat the password typed on the pipe.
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
    // The rights given as "3,4" appear in the listing as "|3|4".
    EXPECT_TRUE(list.out.contains(QStringLiteral("|3|4"))) << list.out.toStdString();
    EXPECT_FALSE(list.out.contains(QStringLiteral("1002"))) << list.out.toStdString();

    {
        // Opening the same folder in this process and logging in shows the stored hash works with
        // the real login, not only that the tool reported success.
        auto conn = his::db::Connection::open(his::dbsetting::ConnectionSetting::parse(setting, QStringLiteral("test")));
        his::components::CurrentUser user(*conn);
        user.PasswordDeptCode = his::db::clinical_area::kRehabilitationPasswordDept;
        EXPECT_EQ(user.LogIn(QStringLiteral("1001"), QStringLiteral("Pw-2024!")),
                  his::components::CurrentUser::LoginResult::Accepted);
    }
    EXPECT_EQ(setup({QStringLiteral("disable-user"), QStringLiteral("1001")}).status, 0);
    list = setup({QStringLiteral("list-users")});
    EXPECT_TRUE(list.out.contains(QStringLiteral("disabled"))) << list.out.toStdString();
    // Disabling an ID that was never added must fail.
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

// A command line the set-up does not understand: what it is named first,
// the usage after it, and the last line says that nothing is changed.
TEST(SetupTool, ACommandLineNotUnderstoodIsNamedBeforeTheUsage)
{
    // Every case must leave standard output empty and standard error shaped as: the complaint, the
    // usage, and "Nothing is changed." last.
    QTemporaryDir here;
    const QString setting = QStringLiteral("sqlite:") + here.path();
    const struct {
        QStringList args;
        const char* named;
    } cases[] = {
        {{setting, QStringLiteral("list-user")}, "\"list-user\" is not a command of the set-up."},
        {{setting}, "Give a command after the database setting."},
        {{setting, QStringLiteral("disable-user")}, "The command disable-user needs a user ID."},
        {{setting, QStringLiteral("list-users"), QStringLiteral("all")},
         "\"all\" after the command list-users is not understood."},
        {{setting, QStringLiteral("enable-user"), QStringLiteral("1001"), QStringLiteral("1002")},
         "\"1002\" after the command enable-user 1001 is not understood."},
        {{setting, QStringLiteral("admin-password"), QStringLiteral("Gate-9-north")},
         "The command admin-password takes no more words: its secrets are asked for"},
        {{setting, QStringLiteral("list-users"), QStringLiteral("--rights"), QStringLiteral("1")},
         "--rights is an option of add-user, not of list-users."},
        {{setting, QStringLiteral("add-user"), QStringLiteral("1001"), QStringLiteral("--name"), QStringLiteral("X")},
         "--name is an option of hospital, not of add-user."},
        {{setting, QStringLiteral("hospital")}, "The command hospital needs --name, --address, --phone or --time-zone."},
        {{setting, QStringLiteral("list-users"), QStringLiteral("--password=x")}, "Unknown option 'password'."},
        {{setting, QStringLiteral("add-user"), QStringLiteral("1001"), QStringLiteral("--rights")},
         "Missing value after '--rights'."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        const ToolRun run = tool(QStringLiteral("rehabmed-setup"), c.args, here.path());
        // Status 2 marks a command line not understood; the refusals in the other tests, which
        // come after parsing, exit with 1.
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.startsWith(QString::fromUtf8(c.named))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("\nCommands:\n"))) << "the usage follows";
        EXPECT_TRUE(run.err.endsWith(QStringLiteral("\nNothing is changed.\n"))) << run.err.toStdString();
        // In the admin-password case the secret is passed as a word; the message must not repeat
        // it.
        EXPECT_FALSE(run.err.contains(QStringLiteral("Gate-9-north"))) << "a secret given as a word is not shown";
        EXPECT_EQ(run.out, QString());
        // Checked inside the loop, so the first case to create a file is the one reported.
        EXPECT_TRUE(QDir(here.path()).isEmpty()) << QDir(here.path()).entryList().join(u' ').toStdString();
    }
}

// A text longer than its column is named by the option it was given with,
// whichever column holds it, before the database is opened.
TEST(SetupTool, ATextTooLongIsNamedByItsOption)
{
    QTemporaryDir here;
    const QString setting = QStringLiteral("sqlite:") + here.path();
    const QStringList user{setting, QStringLiteral("add-user"), QStringLiteral("1001"), QStringLiteral("--last"),
                           QStringLiteral("Santos"), QStringLiteral("--first"), QStringLiteral("Maria")};
    const QStringList hospital{setting, QStringLiteral("hospital")};
    // Thirteen rights once make 17 digits and 12 commas, 29 characters; five copies joined by
    // commas are 149 typed characters and 65 rights with 85 digits. The expected 150 is not 149;
    // it equals 85 digits plus one separator for each of the 65 rights.
    const QString allRightsOnce = QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13");
    const struct {
        QStringList args;
        const char* option;
        // length is what the message reports for the given text; most is the column's limit.
        int length, most;
    } cases[] = {
        {hospital + QStringList{QStringLiteral("--name"), QString(121, u'N')}, "--name", 121, 120},
        {hospital + QStringList{QStringLiteral("--address"), QString(201, u'A')}, "--address", 201, 200},
        {hospital + QStringList{QStringLiteral("--phone"), QString(41, u'9')}, "--phone", 41, 40},
        {{setting, QStringLiteral("add-user"), QStringLiteral("1001"), QStringLiteral("--last"), QString(41, u'S'),
          QStringLiteral("--first"), QStringLiteral("Maria")},
         "--last", 41, 40},
        {{setting, QStringLiteral("add-user"), QStringLiteral("1001"), QStringLiteral("--last"), QStringLiteral("Santos"),
          QStringLiteral("--first"), QString(41, u'M')},
         "--first", 41, 40},
        {user + QStringList{QStringLiteral("--middle"), QString(41, u'C')}, "--middle", 41, 40},
        {user + QStringList{QStringLiteral("--position"), QString(61, u'P')}, "--position", 61, 60},
        {user + QStringList{QStringLiteral("--rights"), QStringList(5, allRightsOnce).join(u',')}, "--rights", 150, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        const ToolRun run = tool(QStringLiteral("rehabmed-setup"), c.args, here.path());
        // Status 1, not 2: the command line parses, and the length check refuses it before the
        // database is opened, which the empty folder confirms.
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, QStringLiteral("The text for \"%1\" is too long: %2 characters, where the database holds at "
                                          "most %3. Shorten it and try again. Nothing is changed.\n")
                               .arg(QString::fromLatin1(c.option))
                               .arg(c.length)
                               .arg(c.most));
        EXPECT_TRUE(QDir(here.path()).isEmpty()) << QDir(here.path()).entryList().join(u' ').toStdString();
    }
}

// A pipe must give each secret as two equal lines. Any other shape (one line each, differing
// lines, early end, extra lines, blank-only secrets, invalid UTF-8) is refused with status 1, and
// the folder's snapshot stays exactly as before.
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
    // says is a word the refusal must contain; why names the case in the failure trace.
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
    // Taken once, after the first user is added, so every refused case is compared with a database
    // that already holds data.
    const std::string before = snapshot(here.path());
    for (const auto& c : refused) {
        SCOPED_TRACE(c.why);
        const ToolRun run = setup(c.args, c.input);
        EXPECT_EQ(run.status, 1) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.says))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("Nothing is changed"))) << run.err.toStdString();
        // Equal digests of every file show that a refused run wrote nothing, not even a file it
        // later removed unchanged.
        EXPECT_EQ(snapshot(here.path()), before);
    }

    // Each secret twice, as typed at a terminal: the first is the password,
    // the second the access code, which the stored hash accepts alone.
    const ToolRun taken = setup(cruz, "PipePass-01\nPipePass-01\n9090\n9090\n");
    ASSERT_EQ(taken.status, 0) << taken.err.toStdString();
    auto conn = his::db::Connection::open(his::dbsetting::ConnectionSetting::parse(setting, QStringLiteral("test")));
    // Reading the stored hash directly shows the second pair of lines became the access code and
    // the first the password, not the other way round.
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
    // The access code is not a password: the login refuses it.
    EXPECT_EQ(logIn(QStringLiteral("9090")), his::components::CurrentUser::LoginResult::WrongPassword);
}

// Naming the hospital needs no secrets and shows the values it stored; with no option it is
// refused. A database made by the demo tool is refused for admin-password with a message
// mentioning both "demo" and "empty".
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
    // ASSERT, because the refusal that follows means something only if the demo database was made.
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
    // Open to the other user a case runs as, but for one folder that user
    // may not enter (root's at 0700; as anybody else, closed to its owner
    // too).
    ::chmod(QFile::encodeName(here.path()).constData(), 0755);
    const QString missing = here.filePath(QStringLiteral("typo"));
    const QString locked = here.filePath(QStringLiteral("locked"));
    QDir().mkpath(locked + QStringLiteral("/hospital"));
    // As root, permission bits do not stop this process, so the locked case instead runs the tool
    // as the other user and relies on mode 0700; as anyone else, mode 0 shuts out even the owner.
    const bool root = ::geteuid() == 0;
    ::chmod(QFile::encodeName(locked).constData(), root ? 0700 : 0);
    // user defaults to ThisUser; only the locked case asks for AnotherUser. The expected message
    // for the unknown scheme shows the part after the host as asterisks.
    const struct {
        QString setting;
        QString said;
        RunAs user = RunAs::ThisUser;
    } cases[] = {
        {QStringLiteral("sqlite:") + missing,
         QStringLiteral("The database folder %1 named by the setting given on the command line does not exist.").arg(missing)},
        {QStringLiteral("mysql://db1/hospital"),
         QStringLiteral("The database setting given on the command line (\"mysql://db1/*****\") is not understood.")},
        // Behind a folder this user may not enter, a folder is not said to
        // be missing.
        {QStringLiteral("sqlite:") + locked + QStringLiteral("/hospital"),
         QStringLiteral("The database folder %1/hospital named by the setting given on the command line cannot be "
                        "opened: this user may not open the folder %1 (mode %2, owner %3).")
             .arg(locked, root ? QStringLiteral("0700") : QStringLiteral("0000"),
                  root ? QStringLiteral("root") : QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name)),
         RunAs::AnotherUser},
    };
    for (const auto& c : cases) {
        const ToolRun run =
            tool(QStringLiteral("rehabmed-setup"), {c.setting, QStringLiteral("list-users")}, here.path(), {}, c.user);
        EXPECT_EQ(run.status, 1) << c.setting.toStdString();
        EXPECT_TRUE(run.err.startsWith(c.said)) << run.err.toStdString();
    }
    // The refusal must not create the mistyped folder. The folder is then set back to 0700 so the
    // temporary folder can be removed with everything in it.
    EXPECT_FALSE(QFileInfo::exists(missing));
    ::chmod(QFile::encodeName(locked).constData(), 0700);
}

// Each case adds a user from a pipe: the password twice, the access code
// twice. A secret is stored only when the login (the password) or the
// access-code dialog (the code) can take it back as typed.
TEST(SetupTool, ASecretIsStoredOnlyWhenItCanBeTypedBack)
{
    QTemporaryDir here;
    const QString setting = QStringLiteral("sqlite:") + here.path();
    // Builds pipe input in the order add-user reads it: password, password, code, code, each ended
    // by a newline.
    const auto lines = [](const QString& password, const QString& code) {
        return (password + u'\n' + password + u'\n' + code + u'\n' + code + u'\n').toUtf8();
    };
    // QString keeps the NUL inside the text, and toUtf8 writes it as a zero byte in the middle of
    // the line.
    const QString nul = QStringLiteral("Pw-20") + QChar(0) + QStringLiteral("24-ok");
    const struct {
        const char* why;
        QByteArray input;
        const char* says;  // the refusal; "" when stored
        QString password = {}, code = {};  // as typed back
    } cases[] = {
        {"NUL in the password", lines(nul, QStringLiteral("5793")), "a control character (U+0000)"},
        {"a tab in the password", lines(QStringLiteral("Pw\t2024-ok"), QStringLiteral("5793")), "a tab (U+0009)"},
        {"an escape in the password", lines(QStringLiteral("Pw-2024\u001B[2J"), QStringLiteral("5793")), "(U+001B)"},
        {"DEL in the access code", lines(QStringLiteral("Pw-2024-ok"), QStringLiteral("57\u007F93")), "(U+007F)"},
        {"a C1 control in the password", lines(QStringLiteral("Pw-2024\u0085ok"), QStringLiteral("5793")), "(U+0085)"},
        {"a carriage return within the access code", lines(QStringLiteral("Pw-2024-ok"), QStringLiteral("57\r93")),
         "(U+000D)"},
        {"an apostrophe in the access code, which the dialog drops",
         lines(QStringLiteral("Pw-2024-ok"), QStringLiteral("57'93")), "an apostrophe, which the access-code dialog"},
        {"a blank after the access code, which the dialog's check trims",
         lines(QStringLiteral("Pw-2024-ok"), QStringLiteral("5793 ")), "begins or ends with a blank"},
        {"a byte-order mark on the first line: the file's, not the password's",
         "\xEF\xBB\xBFPw-2024-ok\nPw-2024-ok\n5793\n5793\n", "", QStringLiteral("Pw-2024-ok"), QStringLiteral("5793")},
        {"a byte-order mark on both lines of the password: two such files put together",
         "\xEF\xBB\xBFPw-2024-ok\n\xEF\xBB\xBFPw-2024-ok\n5793\n5793\n", "", QStringLiteral("Pw-2024-ok"),
         QStringLiteral("5793")},
        {"a byte-order mark on the second line of the access code",
         "Pw-2024-ok\nPw-2024-ok\n5793\n\xEF\xBB\xBF" "5793\n", "", QStringLiteral("Pw-2024-ok"), QStringLiteral("5793")},
        {"a byte-order mark within the password is a character of it, which the login takes",
         "Pw-2024\xEF\xBB\xBF-ok\nPw-2024\xEF\xBB\xBF-ok\n5793\n5793\n", "", QStringLiteral("Pw-2024\uFEFF-ok"),
         QStringLiteral("5793")},
        {"lines ended by CR LF", "Pw-2024-ok\r\nPw-2024-ok\r\n5793\r\n5793\r\n", "", QStringLiteral("Pw-2024-ok"),
         QStringLiteral("5793")},
        {"an apostrophe in the password, which the login takes", lines(QStringLiteral("Pw'2024-ok"), QStringLiteral("5793")),
         "", QStringLiteral("Pw'2024-ok"), QStringLiteral("5793")},
        {"blanks around the password, which the login keeps", lines(QStringLiteral(" Pw 2024 "), QStringLiteral("5793")),
         "", QStringLiteral(" Pw 2024 "), QStringLiteral("5793")},
        {"a zero-width joiner and characters beyond 16 bits, from an input method",
         lines(QStringLiteral("Pw-\U0001F469\u200D\u2695-24"), QStringLiteral("5\U0001F600")), "",
         QStringLiteral("Pw-\U0001F469\u200D\u2695-24"), QStringLiteral("5\U0001F600")},
        {"a private-use character in the access code", lines(QStringLiteral("Pw-2024-ok"), QStringLiteral("57\uE000")), "",
         QStringLiteral("Pw-2024-ok"), QStringLiteral("57\uE000")},
    };
    // The same cipher is installed in this process and passed to EncipherAccessCode below, so the
    // code sent to spPT_CheckUserAccess is enciphered the way this test expects.
    const his::db::clinical_area::AccessCodeCipher cipher{QStringLiteral("QWERTYUIOPASD"), 0x5A, 251};
    his::db::clinical_area::SetAccessCodeCipher(cipher);
    // IDs start at 3001 and rise by one for every case, refused ones included, so no case reuses a
    // user added by an earlier one in the shared folder.
    int n = 3000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const QString id = QString::number(++n);
        const ToolRun run = tool(QStringLiteral("rehabmed-setup"),
                                 {setting, QStringLiteral("add-user"), id, QStringLiteral("--last"), QStringLiteral("Cruz"),
                                  QStringLiteral("--first"), QStringLiteral("Jose")},
                                 here.path(), c.input);
        // An empty says marks a case that must be stored.
        if (*c.says != '\0') {
            EXPECT_EQ(run.status, 1) << run.out.toStdString();
            EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(QStringLiteral("Nothing is changed."))) << run.err.toStdString();
            continue;
        }
        ASSERT_EQ(run.status, 0) << run.err.toStdString();
        auto conn = his::db::Connection::open(his::dbsetting::ConnectionSetting::parse(setting, QStringLiteral("test")));
        his::components::CurrentUser user(*conn);
        user.PasswordDeptCode = his::db::clinical_area::kRehabilitationPasswordDept;
        // The password is the one typed back at the login; in the byte-order-mark cases it is
        // expected without the leading mark, and with a mark in the middle it keeps it.
        EXPECT_EQ(user.LogIn(id, c.password), his::components::CurrentUser::LoginResult::Accepted);
        // One row means the access code, enciphered as typed back, matches user id.
        EXPECT_EQ(his::db::clinical_area::spPT_CheckUserAccess(
                      *conn, id, his::db::clinical_area::EncipherAccessCode(cipher, c.code))
                      .rowCount(),
                  1);
    }
}

// ---- At a terminal

// The set-up run on a terminal of its own (a pseudo-terminal) as a shell
// runs a job in the foreground. Each step waits for a text on the screen,
// types its keys and then does what else it says.
struct Step {
    // Searched only in screen text after the previous step's match, so a prompt shown again is
    // matched once per step; an empty text matches at once, and such a step only types its keys.
    const char* waitFor;
    // Raw bytes written to the terminal; control bytes such as "\x03" act as the keys they stand
    // for, and "\r" ends a line.
    std::string keys;
    // Called after the keys are written, with the terminal's foreground process group, which is
    // the job's, and the terminal side of the pair.
    std::function<void(pid_t job, int terminal)> then = {};
};

struct TerminalRun {
    int status = -1;   // the exit status
    QString screen;    // all the run showed
    bool echoBack = false;  // the terminal's settings after are those before
};

// Forks a session leader that runs the set-up as its foreground job, then drives the steps from
// the master side and waits up to two minutes for the end. The exit status is the job's, as the
// leader reports it.
TerminalRun atTerminal(const QStringList& args, const std::vector<Step>& steps)
{
    TerminalRun run;
    // O_NOCTTY keeps the test process from taking the pseudo-terminal as its own controlling
    // terminal.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return run;
    }
    // The test keeps the terminal side open so it can read its settings before and after the run
    // and hand it to each step.
    const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    termios before{};
    tcgetattr(terminal, &before);
    std::vector<std::string> argv{REHABMED_TOOLS_DIR "/rehabmed-setup"};
    for (const QString& a : args)
        argv.push_back(a.toStdString());
    // The child leads the terminal's session, as a shell; the set-up is its
    // foreground job, so that the terminal's keys signal the set-up alone and
    // Ctrl-Z stops it.
    const pid_t child = fork();
    if (child == 0) {
        close(master);
        // setsid makes the child a new session leader with no terminal; TIOCSCTTY then makes the
        // pseudo-terminal its controlling terminal, which only a session leader can do.
        setsid();
        ioctl(terminal, TIOCSCTTY, 0);
        int foreground[2];
        if (pipe(foreground) != 0)
            _exit(126);
        const pid_t job = fork();
        if (job == 0) {
            // Both the job and the leader set the job's group, so whichever runs first the group
            // exists before tcsetpgrp names it.
            setpgid(0, 0);
            char go;
            // With its own copy of the write end closed, read returns once the leader closes its
            // copy after tcsetpgrp, so the job never touches the terminal from the background.
            close(foreground[1]);
            (void)!read(foreground[0], &go, 1);  // until the job is in the foreground
            // Standard input, output and error all become the terminal.
            for (int fd = 0; fd < 3; ++fd)
                dup2(terminal, fd);
            close(terminal);
            std::vector<char*> pointers;
            for (std::string& a : argv)
                pointers.push_back(a.data());
            pointers.push_back(nullptr);
            execv(pointers[0], pointers.data());
            // Status 127 when the set-up cannot be executed.
            _exit(127);
        }
        setpgid(job, job);
        tcsetpgrp(terminal, job);
        // Closing the write end after tcsetpgrp releases the waiting job.
        close(foreground[1]);
        int state = 0;
        waitpid(job, &state, 0);
        // Like a shell, the leader exits with the job's code, or 128 plus the signal that ended
        // it: Ctrl-C gives 128 + 2 = 130, SIGTERM 128 + 15 = 143.
        _exit(WIFEXITED(state) ? WEXITSTATUS(state) : 128 + WTERMSIG(state));
    }
    QByteArray screen;
    // Reads at most one chunk of up to 4096 bytes if output arrives within ms milliseconds; never
    // waits longer.
    const auto readFor = [&](int ms) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, ms) > 0 && (p.revents & POLLIN)) {
            char buffer[4096];
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0)
                screen.append(buffer, n);
        }
    };
    qsizetype seen = 0;
    for (const Step& s : steps) {
        QElapsedTimer waited;
        waited.start();
        // Polls in 100 ms slices for at most a minute per step.
        while (screen.indexOf(s.waitFor, seen) < 0 && waited.elapsed() < 60000)
            readFor(100);
        const qsizetype at = screen.indexOf(s.waitFor, seen);
        if (at < 0) {
            ADD_FAILURE() << "never shown: " << s.waitFor << "\nscreen:\n" << screen.toStdString();
            break;
        }
        // seen moves past the match, so the next step waits for output that comes after it.
        seen = at + qsizetype(std::strlen(s.waitFor));
        (void)!write(master, s.keys.data(), s.keys.size());
        if (s.then)
            s.then(tcgetpgrp(master), terminal);
    }
    int status = 0;
    QElapsedTimer waited;
    waited.start();
    // Keeps reading the master while waiting, so the job can still finish even if it is writing
    // more output than the terminal buffers.
    while (waitpid(child, &status, WNOHANG) == 0) {
        // After two minutes the leader is killed and the case is failed.
        if (waited.elapsed() > 120000) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            ADD_FAILURE() << "the set-up did not end";
            break;
        }
        readFor(50);
    }
    // A last read picks up output written just before the exit.
    readFor(100);
    // Only the leader's own death by a signal gives -1; the job's signals arrive as 128 plus n
    // through the leader's exit code.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.screen = QString::fromUtf8(screen);
    termios after{};
    tcgetattr(terminal, &after);
    // Every flag word and all control characters must equal those before the run, so any setting
    // the set-up changed and left changed makes echoBack false.
    run.echoBack = after.c_iflag == before.c_iflag && after.c_oflag == before.c_oflag && after.c_cflag == before.c_cflag
                   && after.c_lflag == before.c_lflag && std::memcmp(after.c_cc, before.c_cc, sizeof before.c_cc) == 0;
    close(terminal);
    close(master);
    return run;
}

// Waits up to a few seconds for the job to stop.
bool stops(pid_t job)
{
    for (int i = 0; i < 100; ++i) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(job));
        if (stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") T "))
            return true;
        usleep(50000);
    }
    return false;
}

bool echoing(int terminal)
{
    termios now{};
    tcgetattr(terminal, &now);
    return (now.c_lflag & ECHO) != 0;
}

// Waits up to a few seconds for the terminal's echo to be as wanted.
bool echoBecomes(int terminal, bool on)
{
    // 100 tries 50 ms apart: at most five seconds.
    for (int i = 0; i < 100 && echoing(terminal) != on; ++i)
        usleep(50000);
    return echoing(terminal) == on;
}

// Each case types into the prompts and then ends the set-up by a key, a signal or end of input;
// after it the terminal's settings must equal those before, no typed secret may appear on screen,
// and a run that did not succeed leaves the folder empty.
TEST(SetupToolAtATerminal, EveryWayOutPutsTheTerminalBackAndARefusalAsksAgain)
{
    const char* const password = "New password of 3001: ";
    const char* const again = "The password of 3001 again: ";
    const char* const code = "New access code of 3001: ";
    const char* const codeAgain = "The access code of 3001 again: ";
    // status is the expected exit code: 130 and 131 are 128 plus SIGINT (2) and SIGQUIT (3) as the
    // leader reports them. shows is text the screen must hold, and an empty text matches any
    // screen.
    const struct {
        const char* why;
        std::vector<Step> steps;
        int status;
        const char* shows;
    } cases[] = {
        {"Ctrl-C while the password is typed", {{password, "Pw-20\x03"}}, 130, ""},
        {"terminated while the password is typed",
         {{password, "Pw-20",
           [](pid_t job, int terminal) {
               // Echo being off shows the set-up is reading the hidden password, so the signal
               // tests putting the terminal back, not a run that never turned echo off.
               EXPECT_TRUE(echoBecomes(terminal, false));
               kill(job, SIGTERM);
           }}},
         128 + SIGTERM, ""},
        {"hung up while the password is typed again",
         {{password, "Pw-2024-ok\r"},
          {again, "Pw-20",
           [](pid_t job, int terminal) {
               EXPECT_TRUE(echoBecomes(terminal, false));
               // A hangup in the middle of the second typing must also put echo back.
               kill(job, SIGHUP);
           }}},
         128 + SIGHUP, ""},
        {"Ctrl-\\ at the second typing", {{password, "Pw-2024-ok\r"}, {again, "\x1c"}}, 131, ""},
        {"the input ended (Ctrl-D)", {{password, "\x04"}}, 1, "The password of 3001 was not given. Nothing is changed."},
        {"suspended (Ctrl-Z) and taken up again, then Ctrl-C",
         {{password, "\x1a",
           [](pid_t job, int terminal) {
               // Ctrl-Z stops the job; while it is stopped the terminal must echo again, and after
               // SIGCONT the set-up must turn echo off once more before the next step's Ctrl-C.
               EXPECT_TRUE(stops(job));
               EXPECT_TRUE(echoing(terminal)) << "echo while stopped";
               kill(job, SIGCONT);
               EXPECT_TRUE(echoBecomes(terminal, false)) << "no echo once going on";
           }},
          {"", "\x03"}},
         130, ""},
        {"refused, differing and control-holding secrets are asked for again",
         {{password, "short\r"}, {again, "short\r"},
          {"shorter than 8 characters; choose a longer one. Once more.", ""},
          {password, "Pw-2024-ok\r"}, {again, "Pw-2024-xx\r"},
          {"The two differ; once more.", ""},
          {password, "Pw\t2024-ok\r"}, {again, "Pw\t2024-ok\r"},
          {"a tab (U+0009)", ""},
          {password, "Pw-2024-ok\r"}, {again, "Pw-2024-ok\r"},
          {code, "57'93\r"}, {codeAgain, "57'93\r"},
          {"an apostrophe", ""},
          {code, "5793\r"}, {codeAgain, "5793\r"}},
         0, "User 3001 is added."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        QTemporaryDir here;
        const TerminalRun run = atTerminal({QStringLiteral("sqlite:") + here.path(), QStringLiteral("add-user"),
                                            QStringLiteral("3001"), QStringLiteral("--last"), QStringLiteral("Cruz"),
                                            QStringLiteral("--first"), QStringLiteral("Jose")},
                                           c.steps);
        // Exit codes from signals arrive through the leader as 128 plus n; a clean refusal gives
        // 1.
        EXPECT_EQ(run.status, c.status) << run.screen.toStdString();
        EXPECT_TRUE(run.screen.contains(QString::fromUtf8(c.shows))) << run.screen.toStdString();
        EXPECT_TRUE(run.echoBack) << run.screen.toStdString();
        // The passwords typed in these cases start with "Pw-20", so finding that text on screen
        // means a password was echoed.
        EXPECT_FALSE(run.screen.contains(QStringLiteral("Pw-20"))) << "a secret was echoed: " << run.screen.toStdString();
        // Interrupted, it made nothing.
        if (c.status != 0) {
            EXPECT_TRUE(QDir(here.path()).isEmpty());
        }
    }
}

} // namespace
